/*
 * Runs real network servers as child processes on the loopback address and takes them down again;
 * what goes wrong on the way up is thrown through fail(). The Python launcher binds its own port
 * and reports it on standard output. vsftpd and Exim need the port in their configuration, so for
 * them a free one is probed, the configuration is written and the start is tried up to three
 * times. Those two lead a process group of their own, which stopGroup signals as a whole. port()
 * has a meaning only after start(), and for the Python launcher only after waitUntilReady().
 */
#include "support/TestServers.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QUuid>

#include <atomic>
#include <stdexcept>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

namespace {

// Being noreturn lets waitForPort, which returns a bool, end in this call.
[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// Runs a program to its end; throws when it fails.
void run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    // With both channels merged, the readAll() below puts the program's own error text into the
    // exception.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!input.isEmpty())
        process.write(input);
    // Ends the child's standard input once the input is written. A program that reads to the end
    // of it, as chpasswd does, would otherwise wait until the 30 seconds are over.
    process.closeWriteChannel();
    // waitForFinished is false when the program could not start as well as when the time ran out,
    // so both end in the exception.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        fail(program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
             QString::fromLocal8Bit(process.readAll()));
}

// Binds to port 0, which makes the kernel pick a free port, reads the number back with getsockname
// and closes the socket again. The port is not reserved after that: another process may take it
// before the server binds, which is why the callers loop.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    // Closed before the result is looked at, so the failing path keeps no descriptor either.
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        fail(QStringLiteral("cannot find a free port"));
    return ntohs(address.sin_port);
}

// Makes a real connection and drops it at once, so the server sees a client that comes and goes
// without a word.
bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Truncates first, so the configuration of a second attempt leaves nothing of the first. The size
// compared is that of the UTF-8 bytes, which differs from the number of characters outside ASCII.
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.toUtf8()) != text.toUtf8().size())
        fail(QStringLiteral("cannot write ") + path);
}

// Lets other users pass through folder and the folders above it, up to the temporary folder.
void openToOthers(const QString &folder)
{
    // The slash at the end keeps a sibling such as /tmp2 from matching /tmp, and it ends the loop
    // below before the temporary folder itself: /tmp/a/b changes /tmp/a/b and /tmp/a, then /tmp no
    // longer starts with "/tmp/".
    const QString temp = QDir::tempPath() + QLatin1Char('/');
    if (!QDir::cleanPath(folder).startsWith(temp))
        fail(folder + QStringLiteral(" is not below ") + temp);
    // Adds the execute bits only, which let others pass through a folder whose name they know, but
    // not list it.
    for (QString path = QDir::cleanPath(folder); path.startsWith(temp); path = QFileInfo(path).path())
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOther | QFile::ExeGroup);
}

// Polls until the server accepts on port; false when it exited first.
bool waitForPort(QProcess &process, int port, const QString &name)
{
    // An early exit is worth another try on a new port, so it is returned as false. A server that
    // still runs after 10 seconds without accepting ends in the exception instead.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        if (accepts(port))
            return true;
        // Also serves as the pause of 10 ms between two polls.
        if (process.waitForFinished(10)) // a port taken meanwhile, say
            return false;
    }
    fail(name + QStringLiteral(" does not accept connections"));
}

// Relies on the child having called setpgid(0, 0), which makes its process ID the group's ID as
// well; a negative ID passed to kill means the whole group.
void stopGroup(QProcess &process)
{
    // The ID is 0 when nothing runs, and kill with 0 would signal the test program's own group,
    // hence the check.
    const pid_t group = pid_t(process.processId());
    if (process.state() == QProcess::NotRunning || group <= 0)
        return;
    ::kill(-group, SIGTERM);
    if (!process.waitForFinished(3000)) {
        ::kill(-group, SIGKILL);
        process.waitForFinished(3000);
    }
}

} // namespace

// Runs while process_ still exists, so the server gets its end of input before QProcess's own
// destructor would kill it.
TestServer::~TestServer()
{
    stop();
}

// Returns without waiting, so several servers can come up side by side before waitUntilReady() is
// called on each.
void TestServer::start(const QString &script, const QStringList &args, const QString &logFile)
{
    logFile_ = logFile;
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    // With -I, Python ignores the PYTHON* variables and the user's site packages. Port 0 leaves
    // the choice to the kernel, so port_ stays unknown until the READY line.
    process_.setArguments(
        QStringList{QStringLiteral("-I"), script} + args +
        QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--watch-stdin")});
    process_.setStandardErrorFile(logFile);
    process_.start();
}

void TestServer::waitUntilReady()
{
    // One budget for the start and the READY line together: after a start that took 2 seconds, the
    // first wait below gets 13000 ms.
    const int timeoutMs = 15000;
    QElapsedTimer timer;
    timer.start();
    // Argument 0 is -I, so argument 1 is the script.
    if (!process_.waitForStarted(timeoutMs))
        fail(QStringLiteral("cannot start ") + process_.arguments().value(1));
    // Output may arrive in pieces, so this goes on until a whole line is there.
    while (!process_.canReadLine()) {
        const int left = timeoutMs - int(timer.elapsed());
        if (left <= 0)
            fail(QStringLiteral("no READY line in time, see ") + logFile_);
        // A false from waitForReadyRead can also mean that the time is up; then the process still
        // runs and the next round reports it through the check of left.
        if (!process_.waitForReadyRead(left) && process_.state() != QProcess::Running)
            fail(QStringLiteral("server exited before READY, see ") + logFile_);
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("READY "))
        fail(QStringLiteral("unexpected line: ") + QString::fromUtf8(line));
    // Skips the six characters of "READY ", so "READY 40123" gives 40123.
    port_ = line.mid(6).toInt();
}

// Allows 3 seconds after each step: end of input, SIGTERM, SIGKILL. With nothing running it
// returns at once, so the destructor may follow an explicit stop().
void TestServer::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

// The folder must exist. subjectAltName is in OpenSSL's own notation, such as
// DNS:localhost,IP:127.0.0.1. The key gets no pass phrase (-nodes), as a server started by a test
// has nobody to ask for one.
void makeCertificate(const QString &folder, const QString &name, const QString &commonName,
                     const QString &subjectAltName)
{
    QProcess openssl;
    openssl.start(QStringLiteral("/usr/bin/openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-sha256"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName, QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=") + subjectAltName, QStringLiteral("-keyout"),
                   QDir(folder).filePath(name + QStringLiteral(".key")), QStringLiteral("-out"),
                   QDir(folder).filePath(name + QStringLiteral(".crt"))});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
        fail(QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError()));
}

QString serverScript(const QString &fileName)
{
    return QDir(testsupport::sourceDir()).filePath(QStringLiteral("tests/platform_net/servers/") + fileName);
}

QString VsftpdServer::whyNot()
{
    if (::geteuid() != 0)
        return QStringLiteral("vsftpd logs in local users only, and creating one for the test needs root");
    return {};
}

VsftpdServer::~VsftpdServer()
{
    stop();
}

// Built from folder_ and user_, so it names the home folder only from start() until stop() clears
// user_.
QString VsftpdServer::root() const
{
    return QDir(folder_).filePath(user_);
}

// Still works after stop(), which leaves folder_ as it is; empty while there is no log file.
QString VsftpdServer::log() const
{
    QFile file(QDir(folder_).filePath(QStringLiteral("vsftpd.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void VsftpdServer::start(const QString &folder, const QString &certificate, const QString &key,
                         bool tls12Only)
{
    static std::atomic<int> count{0};
    folder_ = folder;
    // Set before the account is made, so the destructor's stop() removes the account even when a
    // later step throws. The process ID and the counter keep names apart: the second server of
    // process 4711 gets korvelftp4711x2.
    user_ = QStringLiteral("korvelftp%1x%2").arg(::getpid()).arg(++count);
    // 32 hexadecimal digits, so no colon or line break can upset the line given to chpasswd.
    password_ = QUuid::createUuid().toString(QUuid::Id128);
    const QDir dir(folder);
    if (!QDir().mkpath(root()) || !QDir().mkpath(dir.filePath(QStringLiteral("empty"))))
        fail(QStringLiteral("cannot make ") + root());
    openToOthers(folder); // the user's sessions must reach its home folder

    // -M because the home folder was already made above.
    run(QStringLiteral("/usr/sbin/useradd"), {QStringLiteral("-M"), QStringLiteral("-d"), root(),
                                              QStringLiteral("-s"), QStringLiteral("/bin/sh"), user_});
    // A cheap hash keeps each log-in quick.
    run(QStringLiteral("/usr/sbin/chpasswd"),
        {QStringLiteral("-c"), QStringLiteral("SHA512"), QStringLiteral("-s"), QStringLiteral("1000")},
        (user_ + QLatin1Char(':') + password_ + QLatin1Char('\n')).toUtf8());
    // The folder was made by root, so the new user could not write into it without this; its IDs
    // are known only after useradd.
    const passwd *account = ::getpwnam(user_.toUtf8().constData());
    if (!account || ::chown(QFile::encodeName(root()).constData(), account->pw_uid, account->pw_gid) != 0)
        fail(QStringLiteral("cannot give ") + root() + QStringLiteral(" to ") + user_);

    if (tls12Only) {
        const QString conf = dir.filePath(QStringLiteral("openssl.cnf"));
        writeText(conf, QStringLiteral("openssl_conf = init\n[init]\nssl_conf = ssl\n[ssl]\n"
                                       "system_default = defaults\n[defaults]\nMaxProtocol = TLSv1.2\n"));
        // setProcessEnvironment replaces the child's whole environment, so the variable is added
        // to a copy of the present one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("OPENSSL_CONF"), conf);
        process_.setProcessEnvironment(environment);
    }
    // Goes to a file because nobody reads the output while the server runs, and a full pipe would
    // block it.
    process_.setStandardOutputFile(dir.filePath(QStringLiteral("vsftpd.out")));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // Its own process group: stopping it ends the sessions it forked as well.
    process_.setChildProcessModifier([] { ::setpgid(0, 0); });

    // When tryStart returns false, process_ has exited, so the same object can be started again
    // with the next port.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freePort();
        // background=NO keeps the listener as the very process that QProcess started; one that
        // forked away would look like an early exit. The first arg fills %1, and the one with four
        // strings fills %2 to %5 in a single pass, so a percent sign in a path is not taken for a
        // marker.
        const QString config = dir.filePath(QStringLiteral("vsftpd.conf"));
        // ssl_ciphers: vsftpd's own TLS 1.2 default, DES-CBC3-SHA, is off in OpenSSL 3.
        writeText(config, QStringLiteral("listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\n"
                                         "listen_port=%1\nbackground=NO\n"
                                         "anonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\n"
                                         "local_umask=022\nchroot_local_user=NO\npam_service_name=vsftpd\n"
                                         "secure_chroot_dir=%2\n"
                                         "pasv_enable=YES\npasv_address=127.0.0.1\nconnect_from_port_20=NO\n"
                                         "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                                         "ssl_enable=YES\nrsa_cert_file=%3\nrsa_private_key_file=%4\n"
                                         "ssl_sslv2=NO\nssl_sslv3=NO\nssl_tlsv1=YES\nssl_ciphers=HIGH\n"
                                         "force_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
                                         "require_ssl_reuse=YES\n"
                                         "xferlog_enable=YES\nvsftpd_log_file=%5\nlog_ftp_protocol=YES\n"
                                         "debug_ssl=YES\n")
                              .arg(port_)
                              .arg(dir.filePath(QStringLiteral("empty")), certificate, key,
                                   dir.filePath(QStringLiteral("vsftpd.log"))));
        if (tryStart(config))
            return;
    }
    fail(QStringLiteral("vsftpd did not start, see ") + dir.filePath(QStringLiteral("vsftpd.out")));
}

bool VsftpdServer::tryStart(const QString &config)
{
    process_.start(QStringLiteral("/usr/sbin/vsftpd"), {config});
    if (!process_.waitForStarted(10000))
        fail(QStringLiteral("cannot start /usr/sbin/vsftpd"));
    return waitForPort(process_, port_, QStringLiteral("vsftpd"));
}

// The sessions end before their user is removed. QProcess::execute reports a failure by its return
// value, where run() would throw out of the destructor. Clearing user_ makes a second call skip
// the removal; the home folder stays.
void VsftpdServer::stop()
{
    stopGroup(process_);
    if (!user_.isEmpty() && ::getpwnam(user_.toUtf8().constData()))
        QProcess::execute(QStringLiteral("/usr/sbin/userdel"), {QStringLiteral("-f"), user_});
    user_.clear();
}

EximServer::~EximServer()
{
    stop();
}

// user, password and refusedRecipient go unescaped into Exim's configuration, the first two inside
// a string expansion, so they must be free of characters with a meaning there, such as $ and
// braces.
void EximServer::start(const QString &folder, const QString &certificate, const QString &key,
                       const QString &user, const QString &password, const QString &refusedRecipient)
{
    const QDir dir(folder);
    if (!QDir().mkpath(dir.filePath(QStringLiteral("spool"))))
        fail(QStringLiteral("cannot make ") + folder);
    // Exim gives up root for a configuration named with -C; as root, run it as nobody outright.
    const passwd *account = ::geteuid() == 0 ? ::getpwnam("nobody") : ::getpwuid(::geteuid());
    if (!account)
        fail(QStringLiteral("no account to run Exim as"));
    // Copied out because the account record lies in storage that a later look-up may overwrite.
    const uid_t uid = account->pw_uid;
    const gid_t gid = account->pw_gid;
    const QString runAs = QString::fromLocal8Bit(account->pw_name);
    const group *primary = ::getgrgid(gid);
    if (!primary)
        fail(QStringLiteral("no group for ") + runAs);
    const QString runAsGroup = QString::fromLocal8Bit(primary->gr_name);
    // Exim gets copies, so the change of owner below leaves the caller's files alone. QFile::copy
    // does not overwrite, hence the removal first; the sources must therefore not be these two
    // files themselves.
    for (const QString &name : {QStringLiteral("server.crt"), QStringLiteral("server.key")}) {
        const QString source = name.endsWith(QLatin1String(".crt")) ? certificate : key;
        QFile::remove(dir.filePath(name));
        if (!QFile::copy(source, dir.filePath(name)))
            fail(QStringLiteral("cannot copy ") + source);
    }
    // Only root can give files away; for another caller Exim runs as that caller, who already owns
    // them.
    if (::geteuid() == 0) {
        for (const QString &path :
             {folder, dir.filePath(QStringLiteral("spool")), dir.filePath(QStringLiteral("server.crt")),
              dir.filePath(QStringLiteral("server.key"))}) {
            if (::chown(QFile::encodeName(path).constData(), uid, gid) != 0)
                fail(QStringLiteral("cannot give ") + path + QStringLiteral(" to ") + runAs);
        }
        openToOthers(folder);
    }
    process_.setStandardOutputFile(dir.filePath(QStringLiteral("exim.log")));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child between fork and exec. The user ID has to change last, since without root
    // the groups could no longer be set. If a step fails, the child leaves instead of running Exim
    // as root.
    process_.setChildProcessModifier([uid, gid] {
        ::setpgid(0, 0);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(127);
    });

    const QString config = dir.filePath(QStringLiteral("exim.conf"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freePort();
        // All nine strings are filled in one pass, so a percent sign in the password stays as it
        // is. %slog is no marker for arg and reaches Exim, which puts main, reject or panic for
        // its %s. The condition on auth_advertise_hosts is empty while there is no cipher and *
        // afterwards, so AUTH is offered only after STARTTLS.
        writeText(config,
                  QStringLiteral("primary_hostname = localhost\n"
                                 "exim_user = %1\n"
                                 "exim_group = %2\n"
                                 "keep_environment =\n"
                                 "spool_directory = %3\n"
                                 "log_file_path = %3/%slog\n"
                                 "daemon_smtp_ports = %4\n"
                                 "local_interfaces = 127.0.0.1\n"
                                 "host_lookup =\n"
                                 "rfc1413_hosts =\n"
                                 "queue_only = true\n"
                                 "tls_advertise_hosts = *\n"
                                 "tls_certificate = %5\n"
                                 "tls_privatekey = %6\n"
                                 "auth_advertise_hosts = ${if eq{$tls_in_cipher}{}{}{*}}\n"
                                 "acl_smtp_mail = acl_mail\n"
                                 "acl_smtp_rcpt = acl_rcpt\n"
                                 "begin acl\n"
                                 "acl_mail:\n"
                                 "  deny !authenticated = *\n"
                                 "       message = 5.7.0 Authentication required\n"
                                 "  accept\n"
                                 "acl_rcpt:\n"
                                 "  deny recipients = %7\n"
                                 "       message = 5.1.1 <$local_part@$domain>: Recipient address rejected\n"
                                 "  accept\n"
                                 "begin authenticators\n"
                                 "plain:\n"
                                 "  driver = plaintext\n"
                                 "  public_name = PLAIN\n"
                                 "  server_prompts = :\n"
                                 "  server_condition = ${if and {{eq{$auth2}{%8}}{eq{$auth3}{%9}}}}\n"
                                 "  server_set_id = $auth2\n")
                      .arg(runAs, runAsGroup, dir.filePath(QStringLiteral("spool")), QString::number(port_),
                           dir.filePath(QStringLiteral("server.crt")),
                           dir.filePath(QStringLiteral("server.key")), refusedRecipient, user, password));
        // -bdf keeps the daemon in the foreground, so process_ stays the daemon itself.
        process_.start(QStringLiteral("/usr/sbin/exim4"),
                       {QStringLiteral("-C"), config, QStringLiteral("-bdf")});
        if (!process_.waitForStarted(10000))
            fail(QStringLiteral("cannot start /usr/sbin/exim4"));
        if (waitForPort(process_, port_, QStringLiteral("Exim")))
            return;
    }
    fail(QStringLiteral("Exim did not start, see ") + dir.filePath(QStringLiteral("exim.log")));
}

void EximServer::stop()
{
    stopGroup(process_);
}

// Gets its port from the kernel as freePort does, but keeps the socket open, so the number stays
// taken. With no accept() call, a client connects and then waits for an answer in vain.
SilentServer::SilentServer()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(fd_, 8) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        fail(QStringLiteral("cannot open a listening socket"));
    port_ = ntohs(address.sin_port);
}

// Closing the listening socket also drops the connections waiting in its backlog, which releases a
// client that still waits.
SilentServer::~SilentServer()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace nettest
