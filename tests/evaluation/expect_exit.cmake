# Runs COMMAND (a list) and fails unless it exits with EXPECTED_EXIT.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
if(NOT status STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_EXIT}:\n${printed}")
endif()
message(STATUS "${printed}")
