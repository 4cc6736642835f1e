/* Test library of the library tests: one entry point by name and ordinal,
   one by ordinal only, and a version resource. */
int Answer(void) { return 42; }
int Hidden(void) { return 7; }
