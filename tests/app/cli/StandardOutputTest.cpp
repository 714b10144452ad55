// trelok-cli's checked standard output on its own: numbers exactly as printf's "%.17g" writes
// them, text longer than the buffer, and a failed write remembered with its reason.
#include "app/cli/StandardOutput.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

// What a writer handed to the system, through a temporary file.
class Captured {
public:
    // mkstemp overwrites the X's in path_ with the name it chose, so path_ must be a writable
    // array, and the destructor unlinks that same name.
    Captured() { fd_ = mkstemp(path_); }
    ~Captured()
    {
        close(fd_);
        unlink(path_);
    }
    int fd() const { return fd_; }
    std::string text() const
    {
        std::string text;
        char buffer[65536];
        // pread takes its own offset and leaves the descriptor's position alone, so reading the
        // text does not move the place where the writer's next bytes go.
        for (off_t at = 0;;) {
            const ssize_t n = pread(fd_, buffer, sizeof buffer, at);
            // Zero is the end of the file and a negative value an error; a failed read therefore
            // shows up as text that is too short.
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return text;
    }

private:
    char path_[32] = "/tmp/trelok-out-XXXXXX";
    int fd_ = -1;
};

TEST(StandardOutput, NumbersAsPrintfWritesThem)
{
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             1.0 / 3.0,
                             -2.5,
                             1e21,
                             123456789012345678.0,
                             1e-310,  // subnormal
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             266.66666666666669,
                             3.5910851195377e-7};
    for (const double value : values) {
        // A fresh file for each value, so the whole text must equal one number with nothing before
        // or after it.
        const Captured file;
        trelok::cli::StandardOutput out(file.fd());
        out.Number(value);
        out.Flush();
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.17g", value);
        EXPECT_EQ(file.text(), expected) << expected;
    }
}

TEST(StandardOutput, KeepsEveryByteOfLongAndManyWrites)
{
    const Captured file;
    trelok::cli::StandardOutput out(file.fd());
    std::string expected;
    // Three buffers and 17 bytes more: the text cannot fit the buffer at once, and it is no whole
    // multiple of it either.
    const std::string longer(3 * trelok::cli::StandardOutput::kBufferSize + 17, 'x');
    for (int i = 0; i < 5000; ++i) {
        out.Printf("%d,", i);
        out.Put('y');
        out.EndLine();
        expected += std::to_string(i) + ",y\n";
        // True for i = 0, 1000, 2000, 3000 and 4000, so the long text goes in five times between
        // short writes and any reordering would show.
        if (i % 1000 == 0) {
            out.Write(longer);
            expected += longer;
        }
    }
    out.Flush();
    EXPECT_EQ(out.error(), 0);
    EXPECT_EQ(file.text(), expected);
}

TEST(StandardOutput, AFailedWriteIsRememberedWithItsReason)
{
    // On Linux /dev/full opens normally and fails each write with ENOSPC, which gives a full disk
    // on demand.
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    trelok::cli::StandardOutput out(full);
    out.Write("a line\n");
    EXPECT_EQ(out.error(), 0) << "still in the buffer";
    out.Flush();
    EXPECT_EQ(out.error(), ENOSPC);
    // About 2.3 MB after the failure: the writer has to carry on without blocking and keep the
    // first reason.
    for (int i = 0; i < 100000; ++i) out.Write("more lines are dropped\n");
    out.Flush();
    EXPECT_EQ(out.error(), ENOSPC);
    close(full);
}

}  // namespace
