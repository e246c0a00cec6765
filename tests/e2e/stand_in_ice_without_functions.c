/* Built as a libICE.so.6 that loads but defines none of libICE's functions:
   the clock must find that out by name and go on without a session. */
int teklo_stand_in_ice(void) {
    return 0;
}
