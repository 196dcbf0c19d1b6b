// TEST FIXTURE: see http_cliente.h.
#include "http_cliente.h"
#include <vector>
#include <windows.h>
#include <winhttp.h>

// Sends one HTTP request through WinHTTP to a URL whose host must name this machine, and collects
// the status and body of the answer. pide_http follows the order WinHTTP demands: split the URL,
// open session, connection and request, send, receive, then read status and data. Each handle is
// held by an asa, so every early return closes what was opened. Texts arrive as bytes in the
// system code page, and ancho widens them for the calls.
static std::wstring ancho(const std::string& s)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? static_cast<size_t>(n) : 1u, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
    w.resize(wcslen(w.c_str()));
    return w;
}

/// Closes a WinHTTP handle when it leaves scope.
struct asa {
    HINTERNET h;
    explicit asa(HINTERNET x) : h(x) {}
    ~asa()
    {
        if (h)
            WinHttpCloseHandle(h);
    }
    // A copy would close the same handle a second time.
    asa(const asa&) = delete;
    asa& operator=(const asa&) = delete;
};

// Returns false so that a caller can report and leave in one statement. The error code is read
// before the caller's asa objects close their handles, which could replace it. A refused
// connection reads "send error 12029".
static bool falla(respuesta_http& r, const char* paso)
{
    r.error = std::string(paso) + " error " + std::to_string(GetLastError());
    return false;
}

bool pide_http(const std::string& url, const char* metodo, const std::string& cuerpo, const std::string& cabeceras,
               respuesta_http& r)
{
    const std::wstring wurl = ancho(url);
    URL_COMPONENTS partes = {};
    partes.dwStructSize = sizeof partes;
    // The lengths given below count characters, not bytes; a part that does not fit its buffer
    // makes the split fail.
    wchar_t servidor[256] = L"", camino[2048] = L"", consulta[2048] = L"";
    partes.lpszHostName = servidor;
    partes.dwHostNameLength = 256;
    partes.lpszUrlPath = camino;
    partes.dwUrlPathLength = 2048;
    partes.lpszExtraInfo = consulta;
    partes.dwExtraInfoLength = 2048;
    if (!WinHttpCrackUrl(wurl.c_str(), 0, 0, &partes))
        return falla(r, "url");
    // The host is compared before a session exists, so a refused URL opens no connection.
    const std::wstring host = servidor;
    if (host != L"127.0.0.1" && host != L"localhost" && host != L"[::1]" && host != L"::1") {
        r.error = "solo se permite esta maquina (127.0.0.1)";
        return false;
    }
    asa sesion(WinHttpOpen(L"zolmet-prueba/1.0", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                           WINHTTP_NO_PROXY_BYPASS, 0));
    if (!sesion.h)
        return falla(r, "open");
    // The tests' slow service keeps an answer back for as long as a test needs (WinHTTP's own
    // limit for an answer is 30 s): wait up to five minutes.
    WinHttpSetTimeouts(sesion.h, 0, 60000, 60000, 300000);
    asa conexion(WinHttpConnect(sesion.h, servidor, partes.nPort, 0));
    if (!conexion.h)
        return falla(r, "connect");
    // The split leaves the query apart from the path: "/a?b=1" comes as "/a" and "?b=1", and the
    // request needs both joined again.
    const std::wstring objeto = std::wstring(camino) + consulta;
    asa pedido(WinHttpOpenRequest(conexion.h, ancho(metodo).c_str(), objeto.c_str(), nullptr, WINHTTP_NO_REFERER,
                                  WINHTTP_DEFAULT_ACCEPT_TYPES,
                                  partes.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!pedido.h)
        return falla(r, "request");
    // With a length of -1 WinHTTP measures the header text itself, up to its terminating zero.
    const std::wstring extra = ancho(cabeceras);
    if (!WinHttpSendRequest(pedido.h, extra.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : extra.c_str(),
                            extra.empty() ? 0 : static_cast<DWORD>(-1L),
                            cuerpo.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(cuerpo.data()),
                            static_cast<DWORD>(cuerpo.size()), static_cast<DWORD>(cuerpo.size()), 0))
        return falla(r, "send");
    if (!WinHttpReceiveResponse(pedido.h, nullptr))
        return falla(r, "receive");
    DWORD estado = 0, largo = sizeof estado;
    if (!WinHttpQueryHeaders(pedido.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                             &estado, &largo, WINHTTP_NO_HEADER_INDEX))
        return falla(r, "status");
    // A 404 or 500 is still an answer, so the status does not decide the result.
    r.estado = static_cast<int>(estado);
    for (;;) {
        DWORD disponible = 0;
        if (!WinHttpQueryDataAvailable(pedido.h, &disponible))
            return falla(r, "data");
        // Zero bytes available marks the end of the body.
        if (disponible == 0)
            break;
        std::vector<char> bloque(disponible);
        DWORD leidos = 0;
        if (!WinHttpReadData(pedido.h, bloque.data(), disponible, &leidos))
            return falla(r, "read");
        // A read may bring fewer bytes than announced, so only `leidos` of them count.
        r.cuerpo.append(bloque.data(), leidos);
    }
    return true;
}
