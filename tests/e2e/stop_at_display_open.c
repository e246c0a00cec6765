/* Put before libX11 with LD_PRELOAD: the program stops itself (SIGSTOP) the
   first time it opens an X display, then opens it with libX11's own
   XOpenDisplay once it is continued. A test thereby sends it a signal at a
   known moment of its start, before its loop is built. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>

struct _XDisplay;

struct _XDisplay* XOpenDisplay(const char* name) {
    static int stopped;
    if (!stopped) {
        stopped = 1;
        raise(SIGSTOP);
    }
    struct _XDisplay* (*open)(const char*);
    /* The form POSIX gives for a function's address from dlsym. */
    *(void**)&open = dlsym(RTLD_NEXT, "XOpenDisplay");
    return open(name);
}
