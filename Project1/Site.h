// The maker's web site: the one place that names it. Every address and every text
// that names the site is built from these names at compile time.
#pragma once

// A reserved name: it can never lead a user to somebody else's site.
#define TARNWELL_SITE_DOMAIN "tarnwell.example"
#define TARNWELL_SITE_HOST "www." TARNWELL_SITE_DOMAIN
#define TARNWELL_SITE_BASE_ADDRESS "http://" TARNWELL_SITE_HOST

// The home page: the scheme and the host, with no trailing slash.
constexpr wchar_t SiteBaseAddress[] = L"" TARNWELL_SITE_BASE_ADDRESS;

// A page of the site: the base address followed by a path that begins and ends with "/".
#define TARNWELL_SITE_PAGE(path) L"" TARNWELL_SITE_BASE_ADDRESS path
