// "Directory Info" defaults and "Product Info".
#include "lwhost/module.h"
#include "lwhost/scene.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/ui_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    EnvVar(const char *name, const char *value) : name_(name) {
        // The old value is copied into a string before the change, since the pointer from getenv
        // may not survive setenv. A null `value` means that the variable is to be absent, which
        // differs from being empty.
        if (const char *old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty `old_` means the variable did not exist, so it is removed again and not left as an
    // empty string.
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char *name_;
    std::optional<std::string> old_;
};

// Asks through the static lookup, as a plug-in would, so the answer comes from the current host. A
// missing global and a null answer both become "(null)", which keeps the comparisons free of null
// pointers.
std::string dir(const char *kind) {
    auto info = reinterpret_cast<LWDirInfoFunc *>(lwsim::Host::globalFunc(LWDIRINFOFUNC_GLOBAL, GFUSE_TRANSIENT));
    const char *d = info ? info(kind) : nullptr;
    return d ? d : "(null)";
}

TEST(DirectoryInfo, DefaultsUnderTheUsersDataDirectory) {
    struct Case {
        const char *xdg, *home;
        const char *expectedBase;
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, relative and empty values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/lwsim"},
        {nullptr, "/home/u", "/home/u/.local/share/lwsim"},
        {"relative/ignored", "/home/u", "/home/u/.local/share/lwsim"},
        {"", "/home/u", "/home/u/.local/share/lwsim"},
    };
    for (const Case &c : cases) {
        // Both variables are in place before the host exists, and they are put back only after it
        // is destroyed, as locals go in reverse order.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        lwsim::Host host;
        lwsim::installUiServices(host);
        std::string base = c.expectedBase;
        EXPECT_EQ(dir("Install"), base);
        EXPECT_EQ(dir("Content"), base + "/content");
        EXPECT_EQ(dir("Images"), base + "/content/Images");
        EXPECT_EQ(dir("Objects"), base + "/content/Objects");
        EXPECT_EQ(dir("Scenes"), base + "/content/Scenes");
        // An unknown kind gets null, not a folder made up from its name.
        EXPECT_EQ(dir("Plugins"), "(null)");
        EXPECT_EQ(dir(nullptr), "(null)");
    }
}

TEST(DirectoryInfo, FoldersSetBeforeAreKeptAndFollowed) {
    auto tmp = std::filesystem::temp_directory_path() / "lwsim_ui_dirs_test_absent";
    EnvVar xdg("XDG_DATA_HOME", tmp.c_str());
    lwsim::Host host;
    // Set before the install, which must not overwrite them. Objects was not set, so it follows
    // the new Content and becomes /projects/show/Objects, while Install still comes from the
    // environment.
    host.setDirectory("Content", "/projects/show");
    host.setDirectory("Images", "/renders");
    lwsim::installUiServices(host);
    EXPECT_EQ(dir("Content"), "/projects/show");
    EXPECT_EQ(dir("Images"), "/renders");
    EXPECT_EQ(dir("Objects"), "/projects/show/Objects");
    EXPECT_EQ(dir("Install"), tmp.string() + "/lwsim");
    EXPECT_FALSE(std::filesystem::exists(tmp));  // nothing is made on disk
}

TEST(ProductInfo, IsTheHostsNumber) {
    lwsim::Host host;
    lwsim::installUiServices(host);
    auto *info = static_cast<unsigned int *>(lwsim::Host::globalFunc(LWPRODUCTINFO_GLOBAL, GFUSE_TRANSIENT));
    // Compares addresses: the global is the host's own number and not a copy.
    ASSERT_EQ(info, &host.productInfo());
    EXPECT_EQ(*info & LWINF_PRODUCT, static_cast<unsigned int>(LWINF_PRODLWAV));
    EXPECT_GT(LWINF_GETMAJOR(*info), 0u);
    // Installing twice changes nothing.
    lwsim::installUiServices(host);
    EXPECT_EQ(lwsim::Host::globalFunc(LWPRODUCTINFO_GLOBAL, GFUSE_TRANSIENT), info);
}

// Handlers look globals up at every evaluation: the record of lookups keeps the first ones,
// in order, and stops growing at its bound while every lookup still answers.
TEST(GlobalLookups, TheRecordKeepsTheFirstLookupsAndIsBounded) {
    lwsim::Host host;
    lwsim::installUiServices(host);
    // A failed lookup is recorded too, marked false, and takes the first place in the record.
    EXPECT_EQ(lwsim::Host::globalFunc("No Such Global", GFUSE_TRANSIENT), nullptr);
    // With the failed lookup before it, the loop makes 101 lookups more than the record can hold.
    const std::size_t calls = lwsim::Host::kMaxLoggedLookups + 100;
    for (std::size_t i = 0; i < calls; ++i)
        ASSERT_EQ(lwsim::Host::globalFunc(LWPRODUCTINFO_GLOBAL, GFUSE_TRANSIENT), &host.productInfo());
    ASSERT_EQ(host.lookups().size(), lwsim::Host::kMaxLoggedLookups);
    // The oldest entry is still at the front, so later lookups are dropped once the record is full
    // and do not push out earlier ones.
    EXPECT_EQ(host.lookups()[0], std::make_pair(std::string("No Such Global"), false));
    EXPECT_EQ(host.lookups()[1], std::make_pair(std::string(LWPRODUCTINFO_GLOBAL), true));
}

}  // namespace
