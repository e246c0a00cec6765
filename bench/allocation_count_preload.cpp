// A counter of heap allocations for a whole program, loaded into it with
// LD_PRELOAD: malloc, calloc, realloc, reallocarray, memalign,
// posix_memalign, aligned_alloc, valloc and pvalloc each count one, then go
// to glibc's own allocator (its __libc_ entry points, so nothing has to be
// looked up with dlsym while the allocator itself is wanted). operator new
// counts through malloc, which libstdc++'s calls; allocations inside glibc
// count too, since its own calls reach malloc through the same symbol.
//
// With TEKLO_ALLOCATION_COUNT_FILE=PREFIX in the environment, the count
// lives in the file PREFIX.PID, eight bytes (an unsigned 64-bit number in
// the machine's byte order) mapped shared, so another process reads it at
// any moment without stopping the program:
//     od -An -tu8 -N8 PREFIX.PID
// The file holds the allocations since the program's start, including
// those made before the counter was mapped.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

using Counter = std::atomic<std::uint64_t>;
static_assert(Counter::is_always_lock_free);

// Where allocations are counted: here until the shared file is mapped.
Counter g_before_mapping{0};
std::atomic<Counter*> g_counter{&g_before_mapping};

void CountOne() {
    g_counter.load(std::memory_order_relaxed)->fetch_add(1, std::memory_order_relaxed);
}

// Maps the shared counter file, which the program never unmaps: the count
// stays readable until the process ends. Runs before main, while the
// program has one thread.
__attribute__((constructor)) void MapCounterFile() {
    const char* prefix = std::getenv("TEKLO_ALLOCATION_COUNT_FILE");
    if (prefix == nullptr || *prefix == '\0') {
        return;
    }
    char path[4096];
    const int length = std::snprintf(path, sizeof path, "%s.%ld", prefix, static_cast<long>(getpid()));
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) {
        return;
    }
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    void* shared = MAP_FAILED;
    if (ftruncate(fd, sizeof(Counter)) == 0) {
        shared = mmap(nullptr, sizeof(Counter), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    close(fd);
    if (shared == MAP_FAILED) {
        return;
    }
    // The file's zeroed bytes are a valid counter at zero; it takes over the
    // count so far.
    auto* counter = static_cast<Counter*>(shared);
    counter->store(g_before_mapping.load(std::memory_order_relaxed), std::memory_order_relaxed);
    g_counter.store(counter, std::memory_order_relaxed);
}

bool IsPowerOfTwo(std::size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
    CountOne();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    CountOne();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) noexcept {
    CountOne();
    return __libc_realloc(pointer, size);
}

void* reallocarray(void* pointer, std::size_t count, std::size_t size) noexcept {
    CountOne();
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(pointer, bytes);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountOne();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    CountOne();
    if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) {
        return EINVAL;
    }
    void* memory = __libc_memalign(alignment, size);
    if (memory == nullptr) {
        return ENOMEM;
    }
    *result = memory;
    return 0;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    CountOne();
    if (!IsPowerOfTwo(alignment)) {
        errno = EINVAL;
        return nullptr;
    }
    return __libc_memalign(alignment, size);
}

void* valloc(std::size_t size) noexcept {
    CountOne();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
    CountOne();
    return __libc_pvalloc(size);
}

}  // extern "C"
