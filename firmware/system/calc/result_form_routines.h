// The converted routines the number texts and the result display run through the bridges:
// one table, so that each is named in one place (and a test can put a recorder in a slot).
#pragma once

#include "runtime/code_tables.h"

namespace fw {

struct ResultFormRoutineTable {
  emu::Routine base_n_digits;
  emu::Routine examine_number_form;
  emu::Routine convert_number_form;
  emu::Routine prepare_root_form;
  emu::Routine solution_items;
};

extern ResultFormRoutineTable ResultFormRoutines;

}  // namespace fw
