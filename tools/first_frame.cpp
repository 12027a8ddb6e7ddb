// Prints the window as it first opens, made by the compositor every host paints with: the
// drawing at each scale asked for (RGB, base64) and the buttons in tab order with their captions.
// The page's build turns it into the picture and the buttons a browser shows before the program
// runs; as the load state is always the same, the program's own first frame is this one.
// Usage: first_frame SCALE...   (prints one JSON object)
#include "citac/tform1.h"
#include "layout/window_layout.h"
#include "model/compositor.h"
#include "model/text_face.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Building the form starts no timer, and this tool has no event loop to run one.
class NoTimers : public model::TimerBackend {
public:
    bool start(int, std::function<void()>) override { return false; }
    void stop() override {}
};

std::string base64(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t group = std::uint32_t(bytes[i]) << 16 |
                                    (left > 1 ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                    (left > 2 ? std::uint32_t(bytes[i + 2]) : 0);
        text += digits[group >> 18 & 63];
        text += digits[group >> 12 & 63];
        text += left > 1 ? digits[group >> 6 & 63] : '=';
        text += left > 2 ? digits[group & 63] : '=';
    }
    return text;
}

std::string quoted(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            json += '\\';
        json += c;
    }
    return json + '"';
}

std::string frame(const model::Form& form, int scale) {
    const layout::WindowLayout& stored = layout::windowLayout();
    const int width = stored.drawingWidth * scale;
    const int height = stored.drawingHeight * scale;
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    model::Compositor compositor(form.elements());
    compositor.paintAll({pixels.data(), width, scale, model::PixelFormat::Rgbx8888});
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (const std::uint32_t pixel : pixels)
        for (const int shift : {0, 8, 16})
            rgb.push_back(std::uint8_t(pixel >> shift));
    return "{\"scale\":" + std::to_string(scale) + ",\"width\":" + std::to_string(width) +
           ",\"height\":" + std::to_string(height) + ",\"rgb\":\"" + base64(rgb) + "\"}";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: first_frame SCALE...\n", stderr);
        return 2;
    }
    NoTimers timers;
    citac::TForm1 form(model::faceTextMeasure(), timers);
    const layout::WindowLayout& stored = layout::windowLayout();
    std::string json = "{\"width\":" + std::to_string(stored.drawingWidth) +
                       ",\"height\":" + std::to_string(stored.drawingHeight) + ",\"buttons\":[";
    for (const model::PushButton& push : form.buttons()) {
        const layout::ButtonRow& row = push.row();
        if (json.back() == '}')
            json += ',';
        json += "{\"name\":" + quoted(row.name) + ",\"caption\":" + quoted(push.caption()) +
                ",\"x\":" + std::to_string(row.rect.x) + ",\"y\":" + std::to_string(row.rect.y) +
                ",\"width\":" + std::to_string(row.rect.width) +
                ",\"height\":" + std::to_string(row.rect.height) +
                ",\"pixelHeight\":" + std::to_string(row.font.pixelHeight) +
                ",\"bold\":" + (row.font.bold ? "true" : "false") + "}";
    }
    // The buttons' faces, so that the page lays its first buttons out in the face the program
    // gives them: the same bytes.
    json += "],\"family\":" + quoted(model::embeddedFamily()) + ",\"faces\":{";
    for (const bool bold : {false, true}) {
        const bool used = std::any_of(
            form.buttons().begin(), form.buttons().end(),
            [&](const model::PushButton& push) { return push.row().font.bold == bold; });
        if (!used)
            continue;
        if (json.back() != '{')
            json += ',';
        json += std::string(bold ? "\"bold\":\"" : "\"normal\":\"") +
                base64(model::embeddedFace(bold)) + "\"";
    }
    json += "},\"frames\":[";
    for (int i = 1; i < argc; ++i) {
        const int scale = std::atoi(argv[i]);
        if (scale < 1) {
            std::fprintf(stderr, "first_frame: bad scale %s\n", argv[i]);
            return 2;
        }
        json += (i > 1 ? "," : "") + frame(form, scale);
    }
    json += "]}\n";
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}
