// Which proxy the downloads take and how curl is told: the environment's rules (Linux), the
// choice among the proxies the system offers, curl's arguments and standard input, and the
// reasons that name the proxy.
#include <QTest>

#include "CurlFallback.h"
#include "CurlProxyArguments.h"
#include "DownloadFailureText.h"
#include "EnvironmentProxy.h"
#include "ProxyChoice.h"
#include "ProxyFailureText.h"
#include "SystemProxyFactory.h"

using Environment = QHash<QString, QString>;
Q_DECLARE_METATYPE(Environment)

namespace {

QNetworkProxy http(const QString& host, quint16 port, const QString& user = QString(),
                   const QString& password = QString())
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, port, user, password);
}

ProxyChoice choice(const QNetworkProxy& proxy)
{
    return ProxyChoice::from({proxy});
}

} // namespace

class ProxyChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void environment_data();
    void environment();
    void loopback_data();
    void loopback();
    void choiceAmongOffered_data();
    void choiceAmongOffered();
    void curlArguments_data();
    void curlArguments();
    void curlConfigQuoting_data();
    void curlConfigQuoting();
    void qtReasons_data();
    void qtReasons();
    void curlReasons_data();
    void curlReasons();
};

void ProxyChoiceTest::environment_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<Environment>("environment");
    // "" for a direct connection, else "type host:port user:password".
    QTest::addColumn<QString>("expected");

    const QString release = QStringLiteral("https://releases.example.com/releases/releases.json");
    QTest::newRow("nothing set") << release << Environment{} << "";
    QTest::newRow("https_proxy") << release
        << Environment{{"https_proxy", "http://proxy.example:3128"}} << "http proxy.example:3128 :";
    QTest::newRow("HTTPS_PROXY in upper case") << release
        << Environment{{"HTTPS_PROXY", "proxy.example:3128"}} << "http proxy.example:3128 :";
    QTest::newRow("lower case before upper case") << release
        << Environment{{"https_proxy", "lower:1"}, {"HTTPS_PROXY", "upper:2"}} << "http lower:1 :";
    QTest::newRow("an empty lower case value does not hide the upper case one") << release
        << Environment{{"https_proxy", ""}, {"HTTPS_PROXY", "upper:2"}} << "http upper:2 :";
    QTest::newRow("all_proxy when no https_proxy") << release
        << Environment{{"all_proxy", "socks5h://socks.example:1080"}, {"http_proxy", "web:80"}}
        << "socks5h socks.example:1080 :";
    QTest::newRow("ALL_PROXY") << release
        << Environment{{"ALL_PROXY", "socks5://socks.example"}} << "socks5 socks.example:1080 :";
    QTest::newRow("https_proxy before all_proxy") << release
        << Environment{{"all_proxy", "a:1"}, {"https_proxy", "b:2"}} << "http b:2 :";
    QTest::newRow("http_proxy last") << release
        << Environment{{"http_proxy", "web.example:8080"}} << "http web.example:8080 :";
    QTest::newRow("http address takes http_proxy only") << "http://host.example/"
        << Environment{{"https_proxy", "s:1"}, {"http_proxy", "h:2"}} << "http h:2 :";
    QTest::newRow("no port: 1080") << release
        << Environment{{"https_proxy", "http://proxy.example"}} << "http proxy.example:1080 :";
    QTest::newRow("credentials decoded") << release
        << Environment{{"https_proxy", "http://j%40ne:p%3Ass@proxy.example:3128"}}
        << "http proxy.example:3128 j@ne:p:ss";
    QTest::newRow("IPv6 proxy") << release
        << Environment{{"https_proxy", "http://[2001:db8::1]:3128/"}} << "http 2001:db8::1:3128 :";
    QTest::newRow("https proxy is not spoken") << release
        << Environment{{"https_proxy", "https://proxy.example:443"}} << "";
    QTest::newRow("socks4 is not spoken") << release
        << Environment{{"https_proxy", "socks4://proxy.example:1080"}} << "";
    QTest::newRow("no address") << release << Environment{{"https_proxy", "http://"}} << "";
    QTest::newRow("no_proxy names the host") << release
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "releases.example.com"}} << "";
    QTest::newRow("no_proxy names a domain above") << release
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "intranet, example.com"}} << "";
    QTest::newRow("no_proxy with a leading dot") << release
        << Environment{{"https_proxy", "p:1"}, {"NO_PROXY", ".example.com"}} << "";
    QTest::newRow("no_proxy with a leading star") << release
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "*.example.com"}} << "";
    QTest::newRow("no_proxy in any case of letters") << release
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "EXAMPLE.COM"}} << "";
    QTest::newRow("no_proxy: a name that only ends alike") << release
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "ample.com"}} << "http p:1 :";
    QTest::newRow("no_proxy: a name below the host") << release
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "cdn.releases.example.com"}} << "http p:1 :";
    QTest::newRow("no_proxy star") << release
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "*"}} << "";
    QTest::newRow("no_proxy subnet") << "https://10.1.2.3/r"
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "10.0.0.0/8"}} << "";
    QTest::newRow("no_proxy subnet not matching") << "https://11.1.2.3/r"
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "10.0.0.0/8"}} << "http p:1 :";
    QTest::newRow("no_proxy address") << "https://[2001:db8::5]/r"
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "[2001:db8::5]"}} << "";
    QTest::newRow("no_proxy address does not match a name") << release
        << Environment{{"https_proxy", "p:1"}, {"no_proxy", "10.0.0.1"}} << "http p:1 :";
}

void ProxyChoiceTest::environment()
{
    QFETCH(QString, url);
    QFETCH(Environment, environment);
    QFETCH(QString, expected);
    const QNetworkProxy proxy = EnvironmentProxy::forUrl(QUrl(url), environment);
    if (expected.isEmpty()) {
        QCOMPARE(proxy.type(), QNetworkProxy::NoProxy);
        return;
    }
    QString type = QStringLiteral("http");
    if (proxy.type() == QNetworkProxy::Socks5Proxy)
        type = proxy.capabilities().testFlag(QNetworkProxy::HostNameLookupCapability)
                   ? QStringLiteral("socks5h") : QStringLiteral("socks5");
    else
        QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
    QCOMPARE(QStringLiteral("%1 %2:%3 %4:%5").arg(type, proxy.hostName()).arg(proxy.port())
                 .arg(proxy.user(), proxy.password()),
             expected);
}

void ProxyChoiceTest::loopback_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("localhost") << "localhost" << true;
    QTest::newRow("LOCALHOST.") << "LOCALHOST." << true;
    QTest::newRow("below localhost") << "app.localhost" << true;
    QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
    QTest::newRow("127.8.9.10") << "127.8.9.10" << true;
    QTest::newRow("::1") << "::1" << true;
    QTest::newRow("[::1]") << "[::1]" << true;
    QTest::newRow("a name ending in localhost") << "notlocalhost" << false;
    QTest::newRow("another address") << "10.0.0.1" << false;
    QTest::newRow("a name") << "release-server.test" << false;
    QTest::newRow("empty") << "" << false;
}

void ProxyChoiceTest::loopback()
{
    QFETCH(QString, host);
    QFETCH(bool, loopback);
    QCOMPARE(SystemProxyFactory::isLoopback(host), loopback);
}

void ProxyChoiceTest::choiceAmongOffered_data()
{
    QTest::addColumn<QList<QNetworkProxy>>("offered");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("url");

    QNetworkProxy socks(QNetworkProxy::Socks5Proxy, QStringLiteral("socks.example"), 1080);
    QNetworkProxy socksLocalNames = socks;
    socksLocalNames.setCapabilities(socks.capabilities() & ~QNetworkProxy::HostNameLookupCapability);

    QTest::newRow("nothing offered") << QList<QNetworkProxy>{} << "none" << "";
    QTest::newRow("direct") << QList<QNetworkProxy>{QNetworkProxy(QNetworkProxy::NoProxy)} << "none" << "";
    QTest::newRow("http") << QList<QNetworkProxy>{http("proxy.example", 3128)}
                          << "proxy.example:3128" << "http://proxy.example:3128";
    QTest::newRow("credentials never shown")
        << QList<QNetworkProxy>{http("proxy.example", 3128, "jane", "secret")}
        << "proxy.example:3128" << "http://proxy.example:3128";
    QTest::newRow("IPv6 in brackets") << QList<QNetworkProxy>{http("2001:db8::1", 8080)}
                                      << "[2001:db8::1]:8080" << "http://[2001:db8::1]:8080";
    QTest::newRow("socks, the proxy looks names up") << QList<QNetworkProxy>{socks}
                                                     << "socks.example:1080" << "socks5h://socks.example:1080";
    QTest::newRow("socks, names looked up here") << QList<QNetworkProxy>{socksLocalNames}
                                                 << "socks.example:1080" << "socks5://socks.example:1080";
    QTest::newRow("a caching proxy cannot tunnel: the next")
        << QList<QNetworkProxy>{QNetworkProxy(QNetworkProxy::HttpCachingProxy, "cache", 80),
                                http("tunnel.example", 3128)}
        << "tunnel.example:3128" << "http://tunnel.example:3128";
    QTest::newRow("the first usable wins")
        << QList<QNetworkProxy>{http("first", 1), http("second", 2)} << "first:1" << "http://first:1";
    QTest::newRow("direct before a proxy")
        << QList<QNetworkProxy>{QNetworkProxy(QNetworkProxy::NoProxy), http("second", 2)} << "none" << "";
    QTest::newRow("a proxy without a host is none")
        << QList<QNetworkProxy>{http("", 3128)} << "none" << "";
}

void ProxyChoiceTest::choiceAmongOffered()
{
    QFETCH(QList<QNetworkProxy>, offered);
    QFETCH(QString, description);
    QFETCH(QString, url);
    const ProxyChoice chosen = ProxyChoice::from(offered);
    QCOMPARE(chosen.description(), description);
    QCOMPARE(chosen.urlWithoutCredentials(), url);
    QCOMPARE(chosen.isDirect(), url.isEmpty());
}

void ProxyChoiceTest::curlArguments_data()
{
    QTest::addColumn<QNetworkProxy>("proxy");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("config");

    QTest::newRow("direct, whatever the environment says")
        << QNetworkProxy(QNetworkProxy::NoProxy) << QStringList{"--noproxy", "*"} << QByteArray();
    QTest::newRow("http proxy, the environment's no_proxy overruled")
        << http("proxy.example", 3128)
        << QStringList{"--proxy", "http://proxy.example:3128", "--noproxy", "", "--write-out",
                       "proxy CONNECT %{http_connect}\n"} << QByteArray();
    QTest::newRow("credentials only on standard input")
        << http("proxy.example", 3128, "jane", "s3cret:x")
        << QStringList{"--proxy", "http://proxy.example:3128", "--noproxy", "", "--write-out",
                       "proxy CONNECT %{http_connect}\n", "--proxy-anyauth", "-K", "-"}
        << QByteArray("proxy-user = \"jane:s3cret:x\"\n");
    QTest::newRow("a password alone")
        << http("proxy.example", 3128, "", "pw")
        << QStringList{"--proxy", "http://proxy.example:3128", "--noproxy", "", "--write-out",
                       "proxy CONNECT %{http_connect}\n", "--proxy-anyauth", "-K", "-"}
        << QByteArray("proxy-user = \":pw\"\n");
}

void ProxyChoiceTest::curlArguments()
{
    QFETCH(QNetworkProxy, proxy);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, config);
    const ProxyChoice chosen = choice(proxy);
    QCOMPARE(CurlProxyArguments::arguments(chosen), arguments);
    QCOMPARE(CurlProxyArguments::config(chosen), config);

    // The whole command line: the proxy's group before the output and the address, which stay
    // last, and no password anywhere in it.
    const QStringList all = CurlFallback::argumentsFor(
        QStringLiteral("https://releases.example.com/releases/u.tvq"), QStringLiteral("/tmp/u.part"),
        DownloadTimings::production(), 1000, chosen);
    QCOMPARE(all.first(), QStringLiteral("-q"));
    QCOMPARE(all.mid(all.size() - 3),
             (QStringList{"-o", QStringLiteral("/tmp/u.part"), "https://releases.example.com/releases/u.tvq"}));
    QVERIFY(all.join(QLatin1Char(' ')).contains(arguments.join(QLatin1Char(' '))));
    if (!proxy.password().isEmpty())
        QVERIFY(!all.join(QLatin1Char(' ')).contains(proxy.password()));
}

void ProxyChoiceTest::curlConfigQuoting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("quoted");
    QTest::newRow("plain") << "a:b" << QByteArray("\"a:b\"");
    QTest::newRow("quote") << "a\"b" << QByteArray("\"a\\\"b\"");
    QTest::newRow("backslash") << "dom\\user" << QByteArray("\"dom\\\\user\"");
    QTest::newRow("line break cannot start another option") << "x\nproxy = evil"
                                                             << QByteArray("\"x\\nproxy = evil\"");
    QTest::newRow("tab and return") << "a\tb\rc" << QByteArray("\"a\\tb\\rc\"");
    QTest::newRow("letters beyond ASCII in UTF-8") << QString::fromUtf8("J\u00fcrgen")
                                                   << QByteArray("\"J\xc3\xbcrgen\"");
}

void ProxyChoiceTest::curlConfigQuoting()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, quoted);
    QCOMPARE(CurlProxyArguments::quoted(value), quoted);
}

void ProxyChoiceTest::qtReasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("errorText");
    const QString p = QStringLiteral("proxy.example:3128");
    // Qt 6.4's texts for what it reports as UnknownNetworkError.
    const int unknown = int(QNetworkReply::UnknownNetworkError);
    QTest::newRow("Qt: proxy connection refused") << unknown << p << ProxyFailureText::refused(p)
                                                  << "Proxy connection refused";
    QTest::newRow("Qt: 403 to CONNECT") << unknown << p << ProxyFailureText::refused(p)
                                        << "Proxy denied connection";
    QTest::newRow("Qt: proxy not found") << unknown << p << ProxyFailureText::notFound(p)
                                         << "Proxy server not found";
    QTest::newRow("Qt: proxy timed out") << unknown << p << ProxyFailureText::timedOut(p)
                                         << "Proxy connection timed out";
    QTest::newRow("Qt: proxy closed") << unknown << p << ProxyFailureText::brokeOff(p)
                                      << "Proxy connection closed prematurely";
    QTest::newRow("Qt: other proxy trouble") << unknown << p << ProxyFailureText::failed(p)
                                             << "Error communicating with HTTP proxy";
    QTest::newRow("Qt: not the proxy's text") << unknown << p
        << DownloadFailureText::forReply(QNetworkReply::UnknownNetworkError, 0) << "Network unreachable";
    QTest::newRow("Qt: proxy text, but no proxy in use") << unknown << QString()
        << DownloadFailureText::forReply(QNetworkReply::UnknownNetworkError, 0) << "Proxy connection refused";
    QTest::newRow("407") << int(QNetworkReply::ProxyAuthenticationRequiredError) << p
                         << ProxyFailureText::asksForPassword(p) << QString();
    QTest::newRow("refused") << int(QNetworkReply::ProxyConnectionRefusedError) << p
                             << ProxyFailureText::refused(p) << QString();
    QTest::newRow("not found") << int(QNetworkReply::ProxyNotFoundError) << p
                               << ProxyFailureText::notFound(p) << QString();
    QTest::newRow("time-out") << int(QNetworkReply::ProxyTimeoutError) << p
                              << ProxyFailureText::timedOut(p) << QString();
    QTest::newRow("closed") << int(QNetworkReply::ProxyConnectionClosedError) << p
                            << ProxyFailureText::brokeOff(p) << QString();
    QTest::newRow("other proxy error") << int(QNetworkReply::UnknownProxyError) << p
                                       << ProxyFailureText::failed(p) << QString();
    QTest::newRow("server unknown to the proxy") << int(QNetworkReply::HostNotFoundError) << p
                                                 << ProxyFailureText::cannotReachServer(p) << QString();
    QTest::newRow("server's own answer stays the server's")
        << int(QNetworkReply::ContentNotFoundError) << p
        << DownloadFailureText::forReply(QNetworkReply::ContentNotFoundError, 404) << QString();
    QTest::newRow("certificate stays the certificate")
        << int(QNetworkReply::SslHandshakeFailedError) << p
        << DownloadFailureText::forReply(QNetworkReply::SslHandshakeFailedError, 0) << QString();
    QTest::newRow("no proxy: the server could not be reached")
        << int(QNetworkReply::HostNotFoundError) << QString()
        << DownloadFailureText::forReply(QNetworkReply::HostNotFoundError, 0) << QString();
}

void ProxyChoiceTest::qtReasons()
{
    QFETCH(int, error);
    QFETCH(QString, proxy);
    QFETCH(QString, expected);
    QFETCH(QString, errorText);
    const auto code = QNetworkReply::NetworkError(error);
    const int status = code == QNetworkReply::ContentNotFoundError ? 404 : 0;
    const QString reason = DownloadFailureText::forReply(code, status, proxy, errorText);
    QCOMPARE(reason, expected);
    if (!ProxyFailureText::forReply(code, proxy, errorText).isEmpty()) {
        QVERIFY2(reason.contains(proxy), qPrintable(reason));
        QVERIFY2(reason.contains(QLatin1String("proxy settings")), qPrintable(reason));
    }
}

void ProxyChoiceTest::curlReasons_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errorOutput");
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("standardOutput");
    const QString p = QStringLiteral("proxy.example:3128");
    QTest::newRow("5: the proxy's name") << 5 << "curl: (5) Could not resolve proxy: proxy.example" << p
                                         << ProxyFailureText::notFound(p) << QByteArray();
    QTest::newRow("7 through a proxy") << 7
        << "curl: (7) Failed to connect to proxy.example port 3128 after 0 ms: Couldn't connect to server"
        << p << ProxyFailureText::refused(p) << QByteArray();
    QTest::newRow("7 direct stays the server's") << 7 << "curl: (7) Failed to connect" << QString()
        << DownloadFailureText::forCurlExit(7, QString()) << QByteArray();
    QTest::newRow("56: CONNECT 407") << 56 << "curl: (56) CONNECT tunnel failed, response 407" << p
                                     << ProxyFailureText::asksForPassword(p) << QByteArray();
    QTest::newRow("56: older wording 407") << 56
        << "curl: (56) Received HTTP code 407 from proxy after CONNECT" << p
        << ProxyFailureText::asksForPassword(p) << QByteArray();
    QTest::newRow("56: CONNECT 403") << 56 << "curl: (56) CONNECT tunnel failed, response 403" << p
                                     << ProxyFailureText::refused(p) << QByteArray();
    QTest::newRow("56: CONNECT 502") << 56 << "curl: (56) CONNECT tunnel failed, response 502" << p
                                     << ProxyFailureText::cannotReachServer(p) << QByteArray();
    QTest::newRow("56 without CONNECT: the connection broke")
        << 56 << "curl: (56) Recv failure: Connection reset by peer" << p
        << DownloadFailureText::forCurlExit(56, QString()) << QByteArray();
    QTest::newRow("97: SOCKS handshake") << 97 << "curl: (97) Can't complete SOCKS5 connection" << p
                                         << ProxyFailureText::failed(p) << QByteArray();
    QTest::newRow("22 is the server's answer") << 22
        << "curl: (22) The requested URL returned error: 404" << p
        << DownloadFailureText::forCurlExit(22, QStringLiteral("The requested URL returned error: 404")) << QByteArray();
    // curl 7.88 with --fail: the proxy's answer to CONNECT as exit code 22; only the answer it
    // writes out tells it from the release server's own.
    QTest::newRow("22 with the proxy's 407") << 22 << "curl: (22) The requested URL returned error: 407"
        << p << ProxyFailureText::asksForPassword(p) << QByteArray("proxy CONNECT 407\n");
    QTest::newRow("22 with the proxy's 403") << 22 << "curl: (22) The requested URL returned error: 403"
        << p << ProxyFailureText::refused(p) << QByteArray("proxy CONNECT 403\n");
    QTest::newRow("22: the server's 403 after the proxy's 200") << 22
        << "curl: (22) The requested URL returned error: 403" << p
        << DownloadFailureText::forCurlExit(22, QStringLiteral("The requested URL returned error: 403"))
        << QByteArray("proxy CONNECT 200\n");
    QTest::newRow("7: no answer came") << 7 << "curl: (7) Failed to connect" << p
        << ProxyFailureText::refused(p) << QByteArray("proxy CONNECT 000\n");
    QTest::newRow("56 with the proxy's 502") << 56 << "curl: (56) CONNECT tunnel failed, response 502"
        << p << ProxyFailureText::cannotReachServer(p) << QByteArray("proxy CONNECT 502\n");
}

void ProxyChoiceTest::curlReasons()
{
    QFETCH(int, exitCode);
    QFETCH(QString, errorOutput);
    QFETCH(QString, proxy);
    QFETCH(QString, expected);
    QFETCH(QByteArray, standardOutput);
    QCOMPARE(DownloadFailureText::forCurlExit(exitCode, errorOutput, proxy,
                                              CurlProxyArguments::connectAnswer(standardOutput)),
             expected);
}

QTEST_GUILESS_MAIN(ProxyChoiceTest)
#include "tst_proxy_choice.moc"
