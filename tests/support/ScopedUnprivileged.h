#pragma once
// Acts as the unprivileged user "nobody" (65534) while it lives when the process runs as root, so
// that file modes bind as they do for a user: a read-only folder is not writable, a file of root
// is another user's. Does nothing when the process already runs as an ordinary user.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

namespace qortest {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

class ScopedUnprivileged
{
public:
    // AsRealUser: the real user too, for what asks access() (Qt's "is it writable"), which checks
    // the real user. Root stays the saved user either way, so the destructor can come back.
    enum Reach { EffectiveUser, AsRealUser };
    explicit ScopedUnprivileged(Reach AReach = EffectiveUser)
    {
        if (::geteuid() != 0)
            return;
        const uid_t real = AReach == AsRealUser ? kNobody : uid_t(-1);
        m_switched = ::setresgid(AReach == AsRealUser ? kNoGroup : gid_t(-1), kNoGroup, 0) == 0 &&
                     ::setresuid(real, kNobody, 0) == 0;
        EXPECT_TRUE(m_switched) << "could not act as an unprivileged user";
    }
    ~ScopedUnprivileged()
    {
        if (m_switched) {
            [[maybe_unused]] const int u = ::setresuid(0, 0, 0);
            [[maybe_unused]] const int g = ::setresgid(0, 0, 0);
        }
    }
    ScopedUnprivileged(const ScopedUnprivileged &) = delete;
    ScopedUnprivileged &operator=(const ScopedUnprivileged &) = delete;

    // The user the files made inside the scope belong to.
    static uid_t User() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

private:
    bool m_switched = false;
};

} // namespace qortest
