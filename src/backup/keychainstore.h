#pragma once
// Secrets in the desktop's keychain (the Secret Service on a Linux desktop) through qtkeychain.
// Nothing waits for the keychain: each call starts a job and answers when the job ends, however
// long the keychain's own window (unlocking a keyring, or making the first one) stays up. Once
// the keychain proved missing it is not asked again during this run.
#include "backup/passwordstore.h"

#include <memory>

class KeychainPasswordStore final : public PasswordStore
{
  public:
    KeychainPasswordStore();

    void read(const QString &key, Done done) override;
    void write(const QString &key, const QString &password, Done done) override;
    void remove(const QString &key, Done done) override;

  private:
    // Shared with the jobs still running, which may end after the store is gone.
    std::shared_ptr<bool> m_missing;
};
