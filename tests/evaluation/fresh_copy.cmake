# Replaces FOLDER by a fresh copy of SOURCE, so that no script or expected file of an older
# copy is played again.
file(REMOVE_RECURSE "${FOLDER}")
file(COPY "${SOURCE}/" DESTINATION "${FOLDER}")
