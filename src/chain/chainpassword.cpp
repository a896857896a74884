/*
 * Keeps one PasswordKeeper for the whole run, built on first use around the desktop keychain
 * unless a store was set before that.
 */
#include "chain/chainpassword.h"

#include "backup/keychainstore.h"
#include "backup/passwordstore.h"

namespace
{

std::unique_ptr<PasswordKeeper> &keeper()
{
    static std::unique_ptr<PasswordKeeper> one;
    return one;
}

std::unique_ptr<PasswordKeeper> make(std::unique_ptr<PasswordStore> store)
{
    return std::make_unique<PasswordKeeper>(std::move(store), QStringLiteral("postgresql"), QStringLiteral("本部連携"));
}

} // namespace

PasswordKeeper &ChainPasswords()
{
    if (!keeper())
        keeper() = make(std::make_unique<KeychainPasswordStore>());
    return *keeper();
}

void SetChainPasswordStore(std::unique_ptr<PasswordStore> store)
{
    // Destroys the previous keeper, so a reference that ChainPasswords returned earlier no longer
    // points to a live object.
    keeper() = make(std::move(store));
}
