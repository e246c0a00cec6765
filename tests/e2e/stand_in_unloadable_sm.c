/* Built as a libSM.so.6 that cannot be loaded: it calls a function that no
   library defines, and the program resolves every reference at load time. */
int teklo_function_nobody_defines(void);

int SmcOpenConnection(void) {
    return teklo_function_nobody_defines();
}
