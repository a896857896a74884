#pragma once
// The password of the shop's login at the head office's server: in the desktop's keychain, kept
// exactly as the backup server's password is (for this run only where there is no keychain).
#include "backup/ftppassword.h"

#include <memory>

class PasswordStore;

// The one keeper of this run; the desktop's keychain unless replaced.
PasswordKeeper &ChainPasswords();
// Replaces the store (and with it everything remembered in this run).
void SetChainPasswordStore(std::unique_ptr<PasswordStore> store);
