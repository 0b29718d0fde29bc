#include "effects/trig_tables.h"

int32_t sin128[256];
int32_t cos256[256];
int32_t sin256_shifted[256];
int32_t cos256_shifted[256];
int8_t sin96[256];
int8_t sin70_double[256];

void build_trig_tables() {}
