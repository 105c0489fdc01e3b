// The named keys' one table: each name says one key, in scripts and on a page.
#include "platform/key_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

TEST(KeyNames, EachNameAndEachKeyHasOneRow) {
    std::set<std::string_view> scriptNames, pageNames;
    std::set<std::pair<int, int>> keys;
    for (const NamedKey& named : NAMED_KEYS) {
        SCOPED_TRACE(std::string(named.scriptName) + "/" + std::string(named.pageName));
        EXPECT_FALSE(named.scriptName.empty() && named.pageName.empty());
        EXPECT_TRUE(named.scriptName.empty() || scriptNames.insert(named.scriptName).second);
        EXPECT_TRUE(named.pageName.empty() || pageNames.insert(named.pageName).second);
        // An ordinary key is its character alone; an extended one has its scan code.
        EXPECT_TRUE(named.key.code != 0 ? named.key.scan == 0 : named.key.scan != 0);
        EXPECT_TRUE(keys.insert({named.key.code, named.key.scan}).second);
        // A name of one character would be a typed character's.
        EXPECT_NE(named.scriptName.size(), 1u);
        EXPECT_NE(named.pageName.size(), 1u);
    }
}
