// A folder of the running test's own for the files it writes: made empty as
// the test begins, removed with everything in it as the test ends. ctest runs
// the tests side by side, each in a folder named after it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ScratchFolder {
public:
    // A part's name tells apart two folders of one test.
    explicit ScratchFolder(const std::string& part = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::path(TEST_SCRATCH_DIR) /
                ("own." + std::string(info->test_suite_name()) + "." + info->name() + (part.empty() ? "" : "." + part));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
