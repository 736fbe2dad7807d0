#pragma once
#include <curl/curl.h>

#include <string>

// The libcurl entry points the kit calls, opened on the first request instead of linked. Linked, libcurl and the
// TLS, Kerberos, LDAP and SSH libraries it needs were loaded and relocated at every start of the player (about a
// third of its start-up linking), though most runs never make a request. Kit-internal.
#define OXBEL_CURL_FUNCTIONS(X)                                                                                        \
    X(GlobalInit, curl_global_init)                                                                                    \
    X(EasyInit, curl_easy_init)                                                                                        \
    X(EasyCleanup, curl_easy_cleanup)                                                                                  \
    X(EasySetopt, curl_easy_setopt)                                                                                    \
    X(EasyGetinfo, curl_easy_getinfo)                                                                                  \
    X(EasyStrerror, curl_easy_strerror)                                                                                \
    X(SlistAppend, curl_slist_append)                                                                                  \
    X(SlistFreeAll, curl_slist_free_all)                                                                               \
    X(MultiInit, curl_multi_init)                                                                                      \
    X(MultiCleanup, curl_multi_cleanup)                                                                                \
    X(MultiAddHandle, curl_multi_add_handle)                                                                           \
    X(MultiRemoveHandle, curl_multi_remove_handle)                                                                     \
    X(MultiPerform, curl_multi_perform)                                                                                \
    X(MultiPoll, curl_multi_poll)                                                                                      \
    X(MultiWakeup, curl_multi_wakeup)                                                                                  \
    X(MultiInfoRead, curl_multi_info_read)                                                                             \
    X(Url, curl_url)                                                                                                   \
    X(UrlCleanup, curl_url_cleanup)                                                                                    \
    X(UrlGet, curl_url_get)                                                                                            \
    X(UrlSet, curl_url_set)                                                                                            \
    X(Free, curl_free)

struct CurlLibrary
{
    // The library, loaded and globally initialised by the first call from any thread; it stays loaded until the
    // process ends. Null when it cannot be loaded, with the reason in error.
    static const CurlLibrary* TryOpen(std::string* error = nullptr);
    // Only once TryOpen succeeded (a transfer or a multi handle exists).
    static const CurlLibrary& Get();

#define OXBEL_CURL_DECLARE(member, symbol) decltype(&::symbol) member = nullptr;
    OXBEL_CURL_FUNCTIONS(OXBEL_CURL_DECLARE)
#undef OXBEL_CURL_DECLARE
};
