#pragma once
// How many file descriptors the service may open, and how many of them connections may take.
// Every connection is a descriptor; so are the store's files or sockets, the mail server's
// connections, the listeners and each event loop's own. A service that lets connections take
// them all finds its store unreadable and its listener unable to accept.

namespace codeswap {

// Raises the process's soft RLIMIT_NOFILE to its hard limit (systemd and most shells start
// programs at 1,024) and returns the soft limit now in force.
long raise_descriptor_limit();

// The soft RLIMIT_NOFILE in force.
long descriptor_limit();

// The most connections to hold under `descriptors`, leaving room for `threads` event loops,
// `workers` workers (mail and writes), the store connections they use and the listeners. `requested`, when
// above 0, lowers it further.
int connection_cap(long descriptors, int threads, int workers, int requested);

}  // namespace codeswap
