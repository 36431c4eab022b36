/* Frame counter for any program that draws with GLX or SDL: preloaded (LD_PRELOAD), it counts the buffer swaps and,
 * over windows of SWAP_COUNTER_WINDOW seconds (default 5) starting SWAP_COUNTER_START seconds (default 25) after the
 * first swap, writes to SWAP_COUNTER_OUT one line a window: frames a second, the processor time of all the process's
 * threads a frame (ms) and the peak resident memory so far (MiB). SWAP_COUNTER_WINDOWS windows (default 3).
 * With SWAP_COUNTER_GATE naming a file, a window opens only when that file holds a number other than the one the last
 * window opened for, and the next follows only after the file changes again: whoever writes the file decides when
 * the program is counted (and may stop it with SIGSTOP between windows, never inside one).
 * Build: cc -O2 -shared -fPIC -o swapcounter.so SwapCounter.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

static double t0 = -1, windowStart = 0, cpuStart = 0;
static long frames = 0;
static int windowsDone = 0, started = 0;
static long gateOpened = -1;  /* the gate's number the last window opened for */

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static double Cpu(void) {
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (double)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (double)(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

static double Env(const char* name, double fallback) {
    const char* v = getenv(name);
    return v && *v ? atof(v) : fallback;
}

/* The number the gate file holds, or -1 while it is missing or unreadable. */
static long Gate(const char* path) {
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    long n = -1;
    if (fscanf(f, "%ld", &n) != 1) n = -1;
    fclose(f);
    return n;
}

static void Count(void) {
    const double now = Now();
    if (t0 < 0) t0 = now;
    const double start = Env("SWAP_COUNTER_START", 25), window = Env("SWAP_COUNTER_WINDOW", 5);
    const int windows = (int)Env("SWAP_COUNTER_WINDOWS", 3);
    const char* gate = getenv("SWAP_COUNTER_GATE");
    if (windowsDone >= windows) return;
    if (!started) {
        if (now - t0 < start) return;
        if (gate && *gate) {
            const long n = Gate(gate);
            if (n < 0 || n == gateOpened) return;
            gateOpened = n;
        }
        started = 1;
        windowStart = Now();
        cpuStart = Cpu();
        frames = 0;
        return;
    }
    ++frames;
    if (now - windowStart < window) return;
    const double cpu = Cpu();
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    const char* out = getenv("SWAP_COUNTER_OUT");
    FILE* f = out ? fopen(out, "a") : stderr;
    if (f) {
        fprintf(f, "window %d: %.1f fps, %.2f ms cpu a frame, peak %.1f MiB\n", windowsDone + 1,
                (double)frames / (now - windowStart), frames ? (cpu - cpuStart) * 1000.0 / (double)frames : 0.0,
                (double)u.ru_maxrss / 1024.0);
        if (f != stderr) fclose(f);
    }
    ++windowsDone;
    windowStart = now;
    cpuStart = cpu;
    frames = 0;
    /* Gated, the next window waits for the gate to change; otherwise it starts now. */
    if (gate && *gate) started = 0;
}

/* SDL's swap calls GLX through a pointer of its own, so a program that swaps through SDL is counted once. */
void glXSwapBuffers(void* display, unsigned long drawable) {
    static void (*real)(void*, unsigned long) = 0;
    if (!real) real = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
    Count();
    real(display, drawable);
}

int SDL_GL_SwapWindow(void* window) {
    static int (*real)(void*) = 0;
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    Count();
    return real(window);
}
