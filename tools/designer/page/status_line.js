// The page's elements by id, and the one line that tells the author what happened.
export const $ = (id) => document.getElementById(id);

export function say(text, problem = false) {
  $('message').textContent = text;
  $('message').className = problem ? 'problem' : '';
}

// What the page says while the browser has taken the WebGL context away.
export const kRestoring = 'the view is being restored: the graphics card stopped drawing it';
