// The list editor of the statistics, table and distribution applications.
#pragma once

namespace fw {

// Empties the list and its row count.
void ClearListData();
// Inserts an empty row at the cursor.
void InsertListRow();

}  // namespace fw
