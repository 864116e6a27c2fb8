// Shows MessageBoxW with Japanese text and caption, as the
// game does when no Direct3D device can be made, and prints what it returned.
#include <windows.h>

#include <cstdio>

int main()
{
    const int result = MessageBoxW(nullptr, L"Direct3Dデバイスの初期化に失敗しました。", L"確認テスト", MB_OK);
    std::printf("%d\n", result);
    return result == IDOK ? 0 : 1;
}
