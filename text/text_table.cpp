#include "text/text_table.h"

// Until the invitation is written every row is empty.
const char TextTable[text_rows * text_row_bytes] = {};
