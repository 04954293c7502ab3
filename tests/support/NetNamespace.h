#pragma once

// For the tests and benchmarks that send real frames, which they may do only on devices of their
// own.

#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace NetNamespace {

inline bool writeFile(char const* path, std::string const& text) {
  return static_cast<bool>(std::ofstream(path) << text << std::flush);
}

// Runs `ip` with those arguments.
inline bool ip(std::string const& arguments) {
  return std::system(("PATH=$PATH:/usr/sbin:/sbin ip " + arguments).c_str()) == 0;
}

// Moves the process, for good, into a new network namespace, whose only traffic is its own. False
// where that is not to be had, or where veth devices cannot be made there.
inline bool enter() {
  std::string const uidMap = "0 " + std::to_string(geteuid()) + " 1";
  std::string const gidMap = "0 " + std::to_string(getegid()) + " 1";
  if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0 || !writeFile("/proc/self/uid_map", uidMap) ||
      !writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/gid_map", gidMap)) {
    return false;
  }
  writeFile("/proc/sys/net/ipv6/conf/default/disable_ipv6", "1");
  return ip("link add name probe type veth peer name probe-peer") && ip("link del probe");
}

// Makes the device "eth2", a veth whose other end is "neighbour", both up.
inline bool addVeth() {
  return ip("link add name eth2 type veth peer name neighbour") && ip("link set eth2 up") &&
         ip("link set neighbour up");
}

// Enters a namespace in which "eth2" is there from the start.
inline bool enterWithVeth() { return enter() && addVeth(); }

}  // namespace NetNamespace
