/*
 * Draws pre-transformed triangles on a Direct3D 9 device and gives the finished frame as a
 * picture. SetFlareTextures fills textures_, and a position in that list is the handle that
 * LoadTexture returns and DrawTriangle takes. BeginFrame clears the target and sets the fixed
 * states, triangles and state changes follow, and EndFrame closes the scene. Picture then reads
 * the back buffer, at most once a frame when the read succeeds.
 */
#include "tools/flareview/direct3d9_renderer.h"

#include <algorithm>
#include <cstddef>

#include "tools/lib/host_doubles/texture_name.h"

namespace {

// The module's vertex: position with reciprocal w, diffuse, specular, one texture coordinate.
constexpr DWORD kScreenVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

}  // namespace

// The device pointer is fetched once, so Create must have succeeded before. It stays good through
// Resize, which resets the device and does not replace it. The destructor uses it too, so the
// Direct3D9Device has to outlive the renderer.
Direct3D9Renderer::Direct3D9Renderer(Direct3D9Device& device) : device_(device), d3d_(device.device()) {}

Direct3D9Renderer::~Direct3D9Renderer() { ReleaseTextures(); }

void Direct3D9Renderer::ReleaseTextures() {
    // The device holds a reference to a bound texture, so it is unbound first; otherwise the
    // texture would live on after its Release here.
    d3d_->SetTexture(0, nullptr);
    for (IDirect3DTexture9* texture : textures_) {
        if (texture != nullptr) {
            texture->Release();
        }
    }
    textures_.clear();
}

void Direct3D9Renderer::SetFlareTextures(const std::vector<Texture>& flareTextures) {
    ReleaseTextures();
    for (const Texture& source : flareTextures) {
        IDirect3DTexture9* texture = nullptr;
        D3DLOCKED_RECT locked;
        // LockRect runs only if the texture was made. The managed pool lets the texels outlast a
        // device reset, so a resized window needs no new textures.
        if (FAILED(d3d_->CreateTexture(static_cast<UINT>(source.width), static_cast<UINT>(source.height), 1, 0,
                                       D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)) ||
            FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
            if (texture != nullptr) {
                texture->Release();
            }
            // A null keeps the place of a texture that could not be made: if number 1 fails,
            // number 2 is still found at position 2, and LoadTexture answers -1 for number 1.
            textures_.push_back(nullptr);
            continue;
        }
        for (int y = 0; y < source.height; ++y) {
            uint8_t* row = static_cast<uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch;
            for (int x = 0; x < source.width; ++x) {
                const uint8_t* texel = source.At(x, y);
                // The source has red, green, blue; A8R8G8B8 lies in memory as blue, green, red,
                // alpha. The full alpha leaves the vertex's alpha unchanged when DrawTriangle
                // multiplies the two.
                row[4 * x] = texel[2];
                row[4 * x + 1] = texel[1];
                row[4 * x + 2] = texel[0];
                row[4 * x + 3] = 0xff;
            }
        }
        texture->UnlockRect(0);
        textures_.push_back(texture);
    }
}

void Direct3D9Renderer::BeginFrame(uint8_t r, uint8_t g, uint8_t b) {
    // The picture held is the last frame's from here on. The states below are set for each frame,
    // since the drawn module can change render states and a device reset loses them.
    pictureRead_ = false;
    d3d_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(r, g, b), 1.0f, 0);
    d3d_->BeginScene();
    // What the host keeps fixed for its pre-transformed drawing: no lighting, the fog factor
    // from the specular alpha, bilinear sampling clamped at the edges. The cull mode stays the
    // device's default, as in a game: triangles wound counter-clockwise on the screen are not
    // drawn.
    d3d_->SetRenderState(D3DRS_LIGHTING, FALSE);
    d3d_->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    d3d_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    d3d_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    d3d_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d3d_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    d3d_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d3d_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d3d_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    // Only the arguments are fixed here; DrawTriangle chooses for each triangle whether they are
    // multiplied or the second, the vertex colour, is taken alone.
    d3d_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d3d_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d3d_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d3d_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d3d_->SetFVF(kScreenVertexFvf);
}

void Direct3D9Renderer::EndFrame() { d3d_->EndScene(); }

const Image& Direct3D9Renderer::Picture() {
    if (!pictureRead_) {
        // A failed read leaves the flag false, so the next call tries again; until then the
        // picture returned is the one held before.
        pictureRead_ = device_.ReadBackBuffer(picture_);
    }
    return picture_;
}

int32_t Direct3D9Renderer::LoadTexture(const char* fileName) {
    const int32_t index = FlareTextureIndex(fileName);
    return index < static_cast<int32_t>(textures_.size()) && textures_[index] != nullptr ? index : -1;
}

int32_t Direct3D9Renderer::DrawTriangle(const ScreenVertex* vertices, int32_t texture) {
    // A handle of -1, one past the list, or one whose texture could not be made draws the triangle
    // in its vertex colours alone.
    const bool textured = texture >= 0 && texture < static_cast<int32_t>(textures_.size()) && textures_[texture];
    d3d_->SetTexture(0, textured ? textures_[texture] : nullptr);
    d3d_->SetTextureStageState(0, D3DTSS_COLOROP, textured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    d3d_->SetTextureStageState(0, D3DTSS_ALPHAOP, textured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    // Reads three vertices, each laid out as kScreenVertexFvf says, with sizeof(ScreenVertex) as
    // the step between them. The data is taken during the call, so the caller's array may go
    // afterwards.
    return SUCCEEDED(d3d_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, sizeof(ScreenVertex))) ? 0 : -1;
}

int32_t Direct3D9Renderer::SetRenderState(int32_t state, uint32_t value) {
    return SUCCEEDED(d3d_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value)) ? 0 : -1;
}

int32_t Direct3D9Renderer::GetRenderState(int32_t state, uint32_t* value) {
    // Read into a DWORD of its own, as the interface asks for that type and not uint32_t. The
    // caller's value is written only on success.
    DWORD read = 0;
    if (FAILED(d3d_->GetRenderState(static_cast<D3DRENDERSTATETYPE>(state), &read))) {
        return -1;
    }
    *value = read;
    return 0;
}
