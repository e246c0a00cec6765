#include <cstdio>

// The program body. The main window is not built yet, so the program says
// so and fails rather than pretend to run.
int main() {
    std::fputs("teklo: the main window is not built yet\n", stderr);
    return 1;
}
