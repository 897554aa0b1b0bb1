// Preloaded into the program by the tests of the what-it-touches check (touch_test.sh with
// DRILL_TOUCH_PRELOAD), it makes the program do, once as it loads, one thing that the check must
// catch, chosen by DRILL_TOUCH_FAULT:
//   tcp    sends a byte over TCP to a listener of its own on 127.0.0.1;
//   home   writes the file x in $HOME;
//   socket connects to a listening Unix socket of its own, which is neither the display nor a bus.
// Nothing leaves the machine. It takes itself out of the environment first, so that what the
// program starts does not do it again.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Connects a new socket of the listener's family to the listener and sends one byte over it.
void sendToListener(int listener, const sockaddr* address, socklen_t length)
{
    if (listen(listener, 1) != 0) {
        return;
    }
    const int client = socket(address->sa_family, SOCK_STREAM, 0);
    if (client >= 0 && connect(client, address, length) == 0) {
        send(client, "x", 1, MSG_NOSIGNAL);
    }
    close(client);
}

void sendOverTcp()
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0: the system picks a free one, read back before connecting.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0
        && getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        sendToListener(listener, reinterpret_cast<sockaddr*>(&address), length);
    }
    close(listener);
}

void connectToOwnSocket()
{
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // An abstract name (a leading zero byte): no file is made for it.
    const std::string name = "drill-touch-fault-" + std::to_string(getpid());
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0) {
        sendToListener(listener, reinterpret_cast<sockaddr*>(&address), length);
    }
    close(listener);
}

void writeInHome()
{
    const char* home = std::getenv("HOME");
    if (home == nullptr) {
        return;
    }
    const std::string path = std::string(home) + "/x";
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file >= 0) {
        [[maybe_unused]] const auto written = write(file, "x", 1);
        close(file);
    }
}

__attribute__((constructor)) void touchOnLoad()
{
    unsetenv("LD_PRELOAD");
    const char* chosen = std::getenv("DRILL_TOUCH_FAULT");
    const std::string_view fault = chosen != nullptr ? chosen : "";
    if (fault == "tcp") {
        sendOverTcp();
    } else if (fault == "home") {
        writeInHome();
    } else if (fault == "socket") {
        connectToOwnSocket();
    }
}

} // namespace
