// The build's last step: the content folder just written is read back and
// checked against the lists in content-src/contract/. A missing name fails
// the build with every missing name listed.
#include <cstdio>

#include "mkcontent/Contract.h"
#include "mkcontent/Tool.h"

bool CheckContract(const BuildContext& ctx) {
    contract::Report report = contract::CheckFolder(ctx.sourceDir + "/contract", ctx.outDir);
    std::string message = report.Message();
    if (!message.empty())
        std::fprintf(stderr, "%s", message.c_str());
    if (!report.Ok()) {
        ctx.Error("the content folder lacks " + std::to_string(report.missing.size()) +
                  " contract name(s) and has " + std::to_string(report.errors.size()) + " bad contract line(s)");
        return false;
    }
    return true;
}
