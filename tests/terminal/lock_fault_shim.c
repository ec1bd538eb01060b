/* A file system whose locks do not work, for a real program: loaded with LD_PRELOAD, it fails
 * every lock call of fcntl (both forms, open-file-description and process locks) with the errno
 * named by SONGBIN_LOCK_ERRNO, as a file system without working locks does:
 *   ENOLCK  NFS without its lock daemon: setting and asking alike
 *   EINVAL  a file system that knows neither form: setting and asking alike
 *   EACCES  a refusal with no holder to be seen: setting fails, asking answers "no lock"
 * Every other call passes through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

typedef int (*FcntlCall)(int, int, ...);

static int LockErrno(void) {
  const char* name = getenv("SONGBIN_LOCK_ERRNO");
  if (name == NULL) return 0;
  if (strcmp(name, "ENOLCK") == 0) return ENOLCK;
  if (strcmp(name, "EINVAL") == 0) return EINVAL;
  if (strcmp(name, "EACCES") == 0) return EACCES;
  return 0;
}

static int Faulted(int cmd, struct flock* lock) {
  const int err = LockErrno();
  const int setting =
      cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW;
  const int asking = cmd == F_GETLK || cmd == F_OFD_GETLK;
  if (err == 0 || !(setting || asking)) return -2;
  if (asking && err == EACCES) {
    lock->l_type = F_UNLCK;
    return 0;
  }
  if (setting && lock->l_type == F_UNLCK) return 0; /* letting go of nothing */
  errno = err;
  return -1;
}

static int Forward(const char* name, int fd, int cmd, void* arg) {
  FcntlCall next = (FcntlCall)dlsym(RTLD_NEXT, name);
  return next(fd, cmd, arg);
}

int fcntl(int fd, int cmd, ...) {
  va_list args;
  va_start(args, cmd);
  void* arg = va_arg(args, void*);
  va_end(args);
  const int faulted = Faulted(cmd, (struct flock*)arg);
  return faulted != -2 ? faulted : Forward("fcntl", fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) {
  va_list args;
  va_start(args, cmd);
  void* arg = va_arg(args, void*);
  va_end(args);
  const int faulted = Faulted(cmd, (struct flock*)arg);
  return faulted != -2 ? faulted : Forward("fcntl64", fd, cmd, arg);
}
