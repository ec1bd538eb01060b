#pragma once
// Advisory locks on a data file, taken alike by the program and by songbin-csv. They stand on two
// bytes far beyond any record (the data never reaches them), so they never touch the records:
//
//   the use byte    shared by every operation of the program while it has the file open;
//                   exclusive for songbin-csv while it reads and replaces the whole file.
//   the store byte  exclusive for the program around each store (finding the slot, or reading the
//                   record again, and writing it); shared for songbin-csv while it reads a copy.
//
// Linux open-file-description locks belong to the descriptor, so closing another descriptor of
// the same file (as the program does between operations) never drops them; where the kernel
// lacks them, process-associated locks stand in.
#include <cstdint>
#include <string>

namespace songbin {

enum class LockByte { kUse, kStore };
enum class LockMode { kShared, kExclusive };
enum class LockResult { kTaken, kHeld, kUnsupported };

// Where the lock bytes stand: 2^62, beyond any file the program could write.
inline constexpr std::int64_t kLockOffset = std::int64_t{1} << 62;

// Takes the lock without waiting. Returns 0 when it is held, EAGAIN when another descriptor (this
// program's or another's) holds one that conflicts, ENOLCK when the file system has no working
// locks (both lock forms refused as unknown, no lock daemon, or a refusal while the kernel shows
// no lock that conflicts), or the errno of another failure (EBADF for an exclusive lock on a
// descriptor open for reading only).
int TryLockDescriptor(int fd, LockByte byte, LockMode mode);
// Lets go of the lock on `byte`, if any.
void UnlockDescriptor(int fd, LockByte byte);
// What conflicting lock another holds on `byte` against `mode`: "none", "shared" or "exclusive".
std::string LockHeldAgainst(int fd, LockByte byte, LockMode mode);

// Whether `path` still names the file open on `fd` (the same device and inode). 1: it does; 0: it
// names another file, or none (the file was replaced or removed); -errno: the path could not be
// looked at.
int SameFileAtPath(int fd, const std::string& path);

}  // namespace songbin
