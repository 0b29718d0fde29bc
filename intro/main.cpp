#include "intro/driver.h"

// intro_main returns only when the show could not start (status 1); the
// sound output, if it was started, is stopped on the way out.
int main() { end_process(intro_main()); }
