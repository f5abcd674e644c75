/*
 * Parses the command line and runs the client with the result; the exit code is 2 for arguments
 * that do not parse, 0 after the usage text and otherwise what the client's run returns.
 */
#include <iostream>
#include <string>
#include <vector>

#include "client/ClientApp.h"
#include "client/ClientOptions.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = ClientOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "ludo-client: " << error << "\n\n" << ClientOptions::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << ClientOptions::Usage();
        return 0;
    }
    ClientApp app(*options);
    return app.Run();
}
