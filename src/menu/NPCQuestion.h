#pragma once
#include <string>
#include <vector>

#include "content/DialogMgr.h"
#include "menu/DialogMenuMgr.h"

// The in-world screen of a question node: one entry per answer. It cannot
// be cancelled: a question must be answered.
class NPCQuestion : public DialogMenuLevel {
public:
    std::vector<std::string> itemEnglish;

    void Init(const std::string& title, const std::vector<NodeOption>& options, Player* p);
    void Select(Player* p) override;
    void Cancel(Player* p) override { (void)p; }
};
