#include "support/temp_folder.h"

#include <memory>
#include <vector>

namespace lumo::test {
namespace {

// The folders handed out during the running test; the listener removes them when it ends.
std::vector<std::unique_ptr<TempFolder>>& handed_out() {
    static std::vector<std::unique_ptr<TempFolder>> folders;
    return folders;
}

class RemoveAtTestEnd : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { handed_out().clear(); }
};

}  // namespace

std::filesystem::path scratch_folder() {
    static bool listening = false;
    if (!listening) {
        // Appended while a test runs, the listener still hears that test's end.
        ::testing::UnitTest::GetInstance()->listeners().Append(new RemoveAtTestEnd);
        listening = true;
    }
    handed_out().push_back(std::make_unique<TempFolder>());
    return handed_out().back()->folder();
}

}  // namespace lumo::test
