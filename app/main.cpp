/*
 * Maps the parsed command line to an exit code: 2 for a bad argument, which wins over --help and
 * --version, otherwise 0 or Run's result.
 */
#include <cstdio>

#include "app/cli.h"
#include "app/run.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseArgs(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "mimic: %s\n%s", parsed.error.c_str(), app::Usage());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(app::VersionLine(), stdout);
        return 0;
    }
    return app::Run(parsed.options);
}
