#pragma once
// Where secrets live between runs of the program: the desktop's keychain in the program, a
// table in memory in tests. The keychain may take its time (it can show its own window, to
// unlock a keyring or to make the first one), so every call answers through a callback and the
// counter's windows keep working meanwhile. A store that cannot be reached says so, so that the
// caller can keep the secret for this run only instead of writing it anywhere in the clear.
#include <QHash>
#include <QString>

#include <functional>

class PasswordStore
{
  public:
    enum class Result {
        Ok,
        NotFound,    // the store works but holds nothing under that key
        Unavailable, // there is no keychain (no keyring service is running)
        Locked,      // there is one, but its keyring was not unlocked (or made): the user declined
        Failed,      // the keychain answered with some other error
    };
    // `password` is set only for a read that found one.
    using Done = std::function<void(Result result, const QString &password)>;

    virtual ~PasswordStore() = default;
    virtual void read(const QString &key, Done done) = 0;
    virtual void write(const QString &key, const QString &password, Done done) = 0;
    virtual void remove(const QString &key, Done done) = 0;
};

// Keeps secrets for as long as the object lives; answers at once.
class MemoryPasswordStore final : public PasswordStore
{
  public:
    void read(const QString &key, Done done) override
    {
        const auto it = m_secrets.constFind(key);
        done(it == m_secrets.constEnd() ? Result::NotFound : Result::Ok, it == m_secrets.constEnd() ? QString() : *it);
    }
    void write(const QString &key, const QString &password, Done done) override
    {
        m_secrets.insert(key, password);
        done(Result::Ok, QString());
    }
    void remove(const QString &key, Done done) override
    {
        done(m_secrets.remove(key) > 0 ? Result::Ok : Result::NotFound, QString());
    }
    const QHash<QString, QString> &secrets() const { return m_secrets; }

  private:
    QHash<QString, QString> m_secrets;
};
