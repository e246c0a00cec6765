/* Built as a libharfbuzz.so.0 that loads but defines none of HarfBuzz's
   functions: the clock must find that out by name and draw its texts
   unshaped. */
int teklo_stand_in_harfbuzz(void) {
    return 0;
}
