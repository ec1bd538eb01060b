#pragma once
// Symbolic links at the name of a data file, and the one rule by which SONGBIN and songbin-csv
// follow them. The kernel guards the links it follows in sticky world-writable directories such as
// /tmp (fs.protected_symlinks, where it is switched on), but songbin-csv reads a link for itself,
// to replace its target and leave the link a link, and no guard stands there; so both follow the
// links at a name by this rule, whatever the kernel's setting, and open the name the last link
// gives without following another (O_NOFOLLOW). The directories on the way to a name are the
// kernel's to follow, as for any program.
#include <sys/types.h>

#include <functional>
#include <string>

namespace songbin {

// Who owns a symbolic link and the directory it stands in, and that directory's mode.
struct LinkPlace {
  uid_t linkOwner = 0;
  uid_t directoryOwner = 0;
  mode_t directoryMode = 0;
};

// Whether `user` may follow the link: a link of the user's own; any link in a directory no one
// but its owner may write; and in a directory others may write (its group or world write bit), a
// link of the directory's owner only where the directory is sticky, as the kernel has it (where it
// is not, anyone who writes the directory could have renamed that link into place). Any other
// link, one another user could have planted, is not followed.
bool MayFollowLink(const LinkPlace& place, uid_t user);

// What a look at a symbolic link finds: its text, and what decides whether it may be followed.
struct LinkLook {
  std::string to;
  LinkPlace place;
};
// Looks at the name `path`: 0 with `look` filled when it is a symbolic link, EINVAL when it is
// none, or the errno of the failure. The link is looked at inside its directory, opened first, so
// that its owner and its directory's are those of the one directory even if names change.
int LookAtLink(const std::string& path, LinkLook& look);
using LinkLooker = std::function<int(const std::string& path, LinkLook& look)>;

// The name the chain of symbolic links at `path` ends at: `path` itself when it is no link, and
// for a dangling link the name its last link gives, where a new file would be made. Each name is
// looked at through `look` (LookAtLink, or one a test can fail). A link the rule refuses fails
// with Permission denied, `doing` ("opening") naming the path, the link and its owner; a chain of
// more than 40 links fails as the kernel's would. A name that cannot be looked at for a reason
// the open meets too (nothing there, a directory on the way that is not one or may not be
// searched, a loop, a name too long) is left to the open, which says why; any other failure ends
// the work, as a link taken for a file would be replaced by one.
std::string FollowLinks(const std::string& path, const std::string& doing,
                        const LinkLooker& look = LookAtLink);

}  // namespace songbin
