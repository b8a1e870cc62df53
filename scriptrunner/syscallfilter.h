#pragma once

// The kernel's part of the script runner's sandbox (tallivar-script). Once it is entered, the
// runner may read its standard input, write its standard output and error, manage its own
// memory (none of it executable), read the clocks and end; the kernel ends it at once (SIGSYS)
// at any other system call. So whatever a script makes of the Lua sandbox, or of a fault in
// Lua itself, it opens no file, reaches no network and starts or signals no other program.

namespace fw {

// Forbids gaining privileges (no_new_privs) and installs the filter, for good. False when the
// system refuses either: the caller must then run nothing.
bool EnterSystemCallSandbox();

}  // namespace fw
