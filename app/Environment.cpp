/*
 * Keeps four strings fixed at construction and resolves a host setting from the process
 * environment, where a variable set to an empty text counts as unset.
 */
#include "app/Environment.h"

#include <cstdlib>

Environment::Environment(std::string pFolderName, std::string pHttps, std::string pHost, std::string pPort)
    : folderName(std::move(pFolderName)),
      https(std::move(pHttps)),
      host(std::move(pHost)),
      port(std::move(pPort)) {}

std::string Environment::HostSetting(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
        return value;
    }
    return fallback;
}
