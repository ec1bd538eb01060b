/* A kill -9 that lands in the middle of a write, for a real program: loaded with LD_PRELOAD and
 * SONGBIN_CUT_WRITE=1 in its environment, the first pwrite whose bytes span a boundary of 4096-byte
 * pages writes only the bytes before the boundary, and the program is then killed with SIGKILL.
 * That is what the kernel does when the signal comes while it copies a write's first page: it
 * stops between pages, and the process dies with the write cut short there. Every other call
 * passes through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

enum { kPage = 4096 };

typedef ssize_t (*PwriteCall)(int, const void*, size_t, off_t);

static ssize_t Cut(const char* name, int fd, const void* data, size_t size, off_t offset) {
  PwriteCall next = (PwriteCall)dlsym(RTLD_NEXT, name);
  const char* armed = getenv("SONGBIN_CUT_WRITE");
  const off_t boundary = (offset / kPage + 1) * kPage;
  if (armed == NULL || armed[0] != '1' || offset + (off_t)size <= boundary)
    return next(fd, data, size, offset);
  next(fd, data, (size_t)(boundary - offset), offset);
  kill(getpid(), SIGKILL);
  for (;;) pause();
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  return Cut("pwrite", fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  return Cut("pwrite64", fd, data, size, offset);
}
