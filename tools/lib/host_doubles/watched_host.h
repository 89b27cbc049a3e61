#pragma once

#include "tools/lib/host_doubles/noop_host.h"

// A host and a renderer that notice a call of any operation a lens flare never calls: each
// such position of their tables calls Uncalled with its number.
#define WATCHED(position) \
    void Reserved##position() final { Uncalled(position); }

class WatchedRenderer : public NoopRenderer {
protected:
    virtual void Uncalled(int position) = 0;

public:
    // clang-format off
    WATCHED(0) WATCHED(1) WATCHED(2) WATCHED(3) WATCHED(4) WATCHED(5) WATCHED(7) WATCHED(8)
    WATCHED(9) WATCHED(10) WATCHED(11) WATCHED(13) WATCHED(14) WATCHED(15) WATCHED(16) WATCHED(17)
    WATCHED(18) WATCHED(19) WATCHED(20) WATCHED(21) WATCHED(22) WATCHED(23) WATCHED(24) WATCHED(25)
    WATCHED(26) WATCHED(29) WATCHED(30) WATCHED(31)
};
// clang-format on

class WatchedHost : public NoopHost {
protected:
    virtual void Uncalled(int position) = 0;

public:
    using NoopHost::NoopHost;
    // clang-format off
    WATCHED(0) WATCHED(1) WATCHED(2) WATCHED(3) WATCHED(4) WATCHED(6) WATCHED(7) WATCHED(8)
    WATCHED(9) WATCHED(10) WATCHED(11) WATCHED(12) WATCHED(13) WATCHED(14) WATCHED(15) WATCHED(16)
    WATCHED(17) WATCHED(18) WATCHED(19) WATCHED(20) WATCHED(21) WATCHED(22) WATCHED(23) WATCHED(24)
    WATCHED(25) WATCHED(26) WATCHED(27) WATCHED(28) WATCHED(29) WATCHED(30) WATCHED(31) WATCHED(32)
    WATCHED(33) WATCHED(34) WATCHED(35) WATCHED(36) WATCHED(37) WATCHED(38) WATCHED(39) WATCHED(40)
    WATCHED(41) WATCHED(42) WATCHED(43) WATCHED(45) WATCHED(46) WATCHED(47) WATCHED(49) WATCHED(50)
    WATCHED(51) WATCHED(53) WATCHED(54) WATCHED(55) WATCHED(56) WATCHED(57) WATCHED(58) WATCHED(59)
    WATCHED(60) WATCHED(62) WATCHED(63) WATCHED(64) WATCHED(65) WATCHED(66) WATCHED(67) WATCHED(68)
    WATCHED(69) WATCHED(70) WATCHED(71) WATCHED(72) WATCHED(73) WATCHED(74) WATCHED(75) WATCHED(76)
};
// clang-format on

#undef WATCHED
