// make_socket PATH: leaves a Unix socket at PATH (nothing listens on it).
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

// The path must be free beforehand, because bind creates the socket file and fails on an existing
// name.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    sockaddr_un address{};
    // Using >= keeps one byte for the terminating zero that strcpy writes.
    if (std::strlen(argv[1]) >= sizeof address.sun_path) {
        std::fprintf(stderr, "%s: path too long\n", argv[0]);
        return 1;
    }
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, argv[1]);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    // Closing the descriptor does not unlink the path, so the socket file outlives the process.
    close(fd);
    return 0;
}
