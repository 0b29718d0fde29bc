#include "intro/driver.h"

int main() { return intro_main(); }
