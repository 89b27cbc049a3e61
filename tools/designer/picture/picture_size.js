// The picture as large as its place lets it be at the host's aspect, drawn at the screen's
// own pixels, unless a test holds it at one size.
// The host's picture: 16:9, as the preview draws it.
export const kAspect = 16 / 9;
const kSmallestWidth = 160;
export const kLargestWidth = 4096;
// The canvas's border, one pixel each side.
const kBorders = 2;

export class PictureSize {
  // `fitted()` is called after the picture has its size.
  constructor(view, place, fitted) {
    this.view = view;
    this.place = place;
    this.fitted = fitted;
    this.held = false;
    new ResizeObserver(() => this.fit()).observe(place);
  }

  fit() {
    if (this.held) return;
    const { place } = this;
    const style = this.view.canvas.style;
    const width = Math.max(
      kSmallestWidth,
      Math.min(place.clientWidth - kBorders, (place.clientHeight - kBorders) * kAspect),
    );
    style.width = `${width}px`;
    style.height = `${width / kAspect}px`;
    style.left = `${Math.max(0, (place.clientWidth - kBorders - width) / 2)}px`;
    const ratio = window.devicePixelRatio || 1;
    const pixels = Math.min(kLargestWidth, Math.round(width * ratio));
    this.view.setDrawingSize(pixels, Math.round(pixels / kAspect));
    this.fitted();
  }

  // The picture held at `width` x `height` drawing pixels, one to a screen pixel; null lets it
  // follow the window again.
  hold(width, height) {
    this.held = width !== null;
    if (!this.held) return this.fit();
    const style = this.view.canvas.style;
    style.width = `${width}px`;
    style.height = `${height}px`;
    return this.view.setDrawingSize(width, height);
  }
}
