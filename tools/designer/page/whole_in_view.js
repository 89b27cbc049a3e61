// A control inside `container` that takes the focus is brought whole into view, an unseen
// radio button by its picture: a browser scrolls only as far as it must to show a part of it.
export function keepFocusedWholeInView(container) {
  container.addEventListener('focusin', (event) => {
    const target = event.target.type === 'radio' ? event.target.nextElementSibling : event.target;
    target.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  });
}
