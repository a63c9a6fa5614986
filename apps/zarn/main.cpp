// zarn: the headless game program: an offline match, or the lobby road to a room on zarn-server.
#include <cstdio>
#include <string_view>
#include <vector>

#include "apps/zarn/ZarnOptions.h"
#include "apps/zarn/ZarnRun.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const zarn::app::ParseResult parsed = zarn::app::ParseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "zarn: %s\n%s", parsed.error.c_str(), zarn::app::UsageText());
        return zarn::app::kExitUsage;
    }
    if (parsed.options.help) {
        std::fputs(zarn::app::UsageText(), stdout);
        return zarn::app::kExitOk;
    }
    return zarn::app::Run(parsed.options);
}
